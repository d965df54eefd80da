#!/usr/bin/env python3
"""Writes free play's art: the cars (side views), the bonuses, the warning sign and the
four-lane road tile.

    python3 tools/art/traffic/make_traffic.py [assets_dir]

Scale: 100 px = 1 world unit; every car stands on the picture's bottom edge and faces right
(the bike's way) or, for the oncoming ones, left. Only what nanosvg draws is used.
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scenery'))
from svgkit import Svg, dark, light, smooth_path, pts_path  # noqa: E402

TYRE = '#1E1F24'
RIM = '#C9CED6'
GLASS_TOP = '#BFE3F7'
GLASS_LOW = '#5C8FB8'
INK = '#14161B'


def wheel(s, cx, cy, r):
    s.circle(cx, cy, r, TYRE)
    s.circle(cx, cy, r * 0.62, s.rad([(0, light(RIM, 0.3)), (1, dark(RIM, 0.25))]))
    s.circle(cx, cy, r * 0.22, dark(RIM, 0.45))
    for k in range(5):
        import math
        a = k * 2 * math.pi / 5
        s.circle(cx + math.cos(a) * r * 0.4, cy + math.sin(a) * r * 0.4, r * 0.06, dark(RIM, 0.5))


def arch(s, cx, ground, r, body):
    s.circle(cx, ground - r, r * 1.18, dark(body, 0.55))


def glass(s, pts):
    s.poly(pts, s.lin([(0, GLASS_TOP), (1, GLASS_LOW)]), 'stroke="%s" stroke-width="6"' % INK)
    # a highlight streak
    (x0, y0), (x1, y1) = pts[0], pts[1]
    s.line(x0 + (x1 - x0) * 0.3, y0 + 20, x0 + (x1 - x0) * 0.45, y0 + 8, '#FFFFFF', 8, 'opacity="0.5"')


class Car:
    def __init__(self, name, w, h, colour, profile, windows, wheels, r, extra=None, lights=(0.5, 0.5)):
        self.name, self.w, self.h, self.colour = name, w, h, colour
        self.profile, self.windows, self.wheels, self.r = profile, windows, wheels, r
        self.extra, self.lights = extra, lights


def draw_car(s, c):
    g = c.h  # ground line
    s.ellipse(c.w / 2, g - 8, c.w * 0.5, 14, '#000000', 'opacity="0.28"')
    for x in c.wheels:
        arch(s, x, g, c.r, c.colour)
    body = s.lin([(0, light(c.colour, 0.25)), (0.45, c.colour), (1, dark(c.colour, 0.3))])
    s.path(smooth_path(c.profile), body, 'stroke="%s" stroke-width="7"' % INK)
    # a sill line and a shade along the bottom
    s.line(c.w * 0.06, g - c.r * 1.25, c.w * 0.94, g - c.r * 1.25, dark(c.colour, 0.35), 6, 'opacity="0.7"')
    for pts in c.windows:
        glass(s, pts)
    if c.extra:
        c.extra(s, c)
    # lights: tail at the rear, head at the front
    ly = c.h * c.lights[0]
    s.rect(4, ly, 22, 40, '#E8362C', 6, 'stroke="%s" stroke-width="4"' % INK)
    s.rect(c.w - 30, ly + 6, 24, 34, '#FFF3B0', 6, 'stroke="%s" stroke-width="4"' % INK)
    for x in c.wheels:
        wheel(s, x, g - c.r, c.r)


def profile(w, h, pts):
    return [(x, y) for x, y in pts]


def door_lines(xs, top, bottom, colour):
    def fn(s, c):
        for x in xs:
            s.line(x, top, x, bottom, dark(colour, 0.45), 5)
            s.rect(x + 25, top + 20, 50, 12, dark(colour, 0.5), 5)
    return fn


def taxi_extra(s, c):
    door_lines([330, 560], 170, 270, c.colour)(s, c)
    s.rect(380, 8, 160, 38, '#FFF8D6', 10, 'stroke="%s" stroke-width="5"' % INK)
    s.rect(405, 18, 110, 16, '#1E1F24', 4)
    for k in range(14):
        s.rect(120 + k * 50, 200 + (k % 2) * 20, 25, 20, INK)
        s.rect(145 + k * 50, 200 + ((k + 1) % 2) * 20, 25, 20, '#F4F4F4')


def lorry_extra(s, c):
    box = s.lin([(0, '#F4F4F4'), (1, '#C7CBD1')])
    s.rect(10, 10, 1050, 440, box, 14, 'stroke="%s" stroke-width="7"' % INK)
    for k in range(1, 6):
        s.line(10 + k * 175, 20, 10 + k * 175, 440, '#AEB3BB', 5)
    s.rect(60, 170, 940, 90, '#2F7BD8', 10)
    s.rect(90, 190, 880, 50, '#5FA0EA', 8)
    s.rect(0, 450, 1100, 50, '#3A3D45', 6)


def bus_extra(s, c):
    for k in range(7):
        glass(s, [(140 + k * 205, 90), (300 + k * 205, 90), (300 + k * 205, 260), (140 + k * 205, 260)])
    s.rect(1560, 90, 150, 400, dark(c.colour, 0.2), 8, 'stroke="%s" stroke-width="6"' % INK)
    glass(s, [(1575, 110), (1695, 110), (1695, 300), (1575, 300)])
    s.rect(30, 330, 1740, 34, '#F4F4F4', 6)


def pickup_extra(s, c):
    door_lines([640], 190, 300, c.colour)(s, c)
    s.rect(30, 150, 520, 26, dark(c.colour, 0.4), 6)
    s.rect(80, 120, 140, 40, '#8A5A2B', 6, 'stroke="%s" stroke-width="4"' % INK)


def sports_extra(s, c):
    door_lines([470], 130, 210, c.colour)(s, c)
    s.path('M40 115 L10 70 L150 70 L160 100 Z', dark(c.colour, 0.3), 'stroke="%s" stroke-width="5"' % INK)
    s.line(120, 190, 840, 190, '#F4F4F4', 10, 'opacity="0.85"')


def sedan_extra(s, c):
    door_lines([400, 620], 160, 250, c.colour)(s, c)


def hatch_extra(s, c):
    door_lines([470], 150, 240, c.colour)(s, c)


def van_extra(s, c):
    door_lines([520, 770], 120, 340, c.colour)(s, c)
    s.rect(60, 160, 400, 70, light(c.colour, 0.35), 10)


CARS = [
    # the bike's way
    Car('car_hatchback', 850, 330, '#E8362C',
        [(20, 270), (30, 120), (150, 40), (470, 35), (610, 130), (820, 165), (840, 270)],
        [[(180, 60), (440, 55), (560, 140), (180, 140)]], [170, 680], 62, hatch_extra),
    Car('car_sedan', 960, 320, '#3F82E8',
        [(15, 260), (20, 150), (170, 130), (300, 45), (600, 45), (730, 140), (940, 165), (955, 260)],
        [[(320, 62), (460, 62), (460, 140), (230, 140)], [(490, 62), (590, 62), (690, 140), (490, 140)]],
        [190, 770], 62, sedan_extra),
    Car('car_van', 1000, 450, '#F4F4F4',
        [(10, 390), (10, 40), (40, 20), (700, 20), (810, 100), (960, 215), (990, 240), (995, 390)],
        [[(710, 45), (800, 110), (840, 200), (710, 200)]], [190, 800], 70, van_extra, (0.45, 0.5)),
    Car('car_lorry', 1500, 600, '#E6A400',
        [(1090, 520), (1090, 120), (1120, 90), (1330, 90), (1440, 230), (1490, 260), (1495, 520)],
        [[(1140, 120), (1310, 120), (1400, 250), (1140, 250)]], [200, 380, 1300], 80, lorry_extra,
        (0.62, 0.62)),
    # oncoming (drawn facing right, mirrored when written)
    Car('car_taxi', 960, 330, '#FFD23F',
        [(15, 270), (20, 160), (170, 140), (300, 55), (600, 55), (730, 150), (940, 175), (955, 270)],
        [[(320, 72), (460, 72), (460, 150), (230, 150)], [(490, 72), (590, 72), (690, 150), (490, 150)]],
        [190, 770], 62, taxi_extra),
    Car('car_pickup', 1050, 380, '#2F8A22',
        [(10, 315), (10, 170), (560, 170), (580, 40), (780, 40), (880, 150), (1030, 180), (1045, 315)],
        [[(600, 60), (760, 60), (840, 150), (600, 150)]], [200, 850], 70, pickup_extra),
    Car('car_bus', 1800, 620, '#E8362C',
        [(10, 540), (10, 60), (50, 20), (1740, 20), (1790, 70), (1795, 540)],
        [], [320, 1450], 80, bus_extra, (0.6, 0.6)),
    Car('car_sports', 900, 270, '#9B3FE8',
        [(10, 220), (20, 130), (260, 95), (420, 30), (600, 35), (720, 110), (890, 150), (895, 220)],
        [[(430, 48), (590, 50), (680, 110), (400, 110)]], [170, 720], 55, sports_extra, (0.5, 0.5)),
]
ONCOMING = {'car_taxi', 'car_pickup', 'car_bus', 'car_sports'}


def write(path, text):
    with open(path, 'w') as f:
        f.write(text)


def car_svg(c):
    s = Svg(c.w, c.h, c.name)
    if c.name in ONCOMING:
        s.group('translate(%d,0) scale(-1,1)' % c.w, lambda: draw_car(s, c))
    else:
        draw_car(s, c)
    return s.text()


def bonus_coin():
    s = Svg(240, 260, 'bonus_coin')
    s.ellipse(120, 250, 80, 10, '#000000', 'opacity="0.3"')
    s.circle(120, 118, 104, s.lin([(0, '#FFE680'), (1, '#E6A400')]), 'stroke="#6B4A00" stroke-width="8"')
    s.circle(120, 118, 78, s.lin([(0, '#F5B800'), (1, '#FFE680')]))
    s.poly(star(120, 118, 58, 24), '#FFF6C8', 'stroke="#6B4A00" stroke-width="6"')
    s.path('M60 60 Q90 30 140 32', 'none', 'stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.6"')
    return s.text()


def star(cx, cy, ro, ri):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = ro if k % 2 == 0 else ri
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def bonus_fuel():
    s = Svg(220, 260, 'bonus_fuel')
    s.ellipse(110, 252, 90, 9, '#000000', 'opacity="0.3"')
    can = s.lin([(0, '#FF6A5E'), (1, '#B0201A')])
    s.path('M30 70 L150 70 L190 110 L190 245 L30 245 Z', can, 'stroke="#5E0E0B" stroke-width="8"')
    s.rect(40, 22, 80, 40, '#3A3D45', 12, 'stroke="#14161B" stroke-width="6"')
    s.rect(150, 38, 34, 34, '#FFD23F', 6, 'stroke="#14161B" stroke-width="5"')
    s.path('M60 110 L160 225 M160 110 L60 225', 'none', 'stroke="#7A1410" stroke-width="14" stroke-linecap="round"')
    s.rect(44, 84, 16, 140, '#FFFFFF', 8, 'opacity="0.35"')
    return s.text()


# The warning sign at the view's right edge: a dark plate holding the coming car's picture
# (drawn by the game on the left half) and a warning triangle whose inside fills from the
# bottom as the car nears, with a "!" over it.
SIGN_W, SIGN_H = 230, 120
TRI_X, TRI_Y, TRI_W, TRI_H = 116, 8, 108, 104  # the triangle's box on the plate


def tri(x, y, w, h, inset=0):
    return [(x + w / 2, y + inset * 1.6), (x + inset, y + h - inset * 0.8), (x + w - inset, y + h - inset * 0.8)]


def arrow_frame():
    s = Svg(SIGN_W, SIGN_H, 'arrow_frame')
    s.rect(4, 4, SIGN_W - 8, SIGN_H - 8, '#14161B', 18, 'opacity="0.8" stroke="#FF8A1E" stroke-width="6"')
    s.poly(tri(TRI_X, TRI_Y, TRI_W, TRI_H, 6), '#3A3D45',
           'stroke="#E8362C" stroke-width="10" stroke-linejoin="round"')
    return s.text()


def arrow_fill():
    s = Svg(TRI_W, TRI_H, 'arrow_fill')
    s.poly(tri(0, 0, TRI_W, TRI_H, 14), s.lin([(0, '#E8362C'), (0.55, '#FF8A1E'), (1, '#FFD23F')]))
    return s.text()


def arrow_mark():
    s = Svg(TRI_W, TRI_H, 'arrow_mark')
    cx = TRI_W / 2
    s.rect(cx - 8, 36, 16, 40, '#FFFFFF', 7, 'stroke="#14161B" stroke-width="4"')
    s.circle(cx, 88, 9, '#FFFFFF', 'stroke="#14161B" stroke-width="4"')
    return s.text()


# The road tile: its top edge (the far kerb) at world y 0.9, 100 px to the unit; lanes stand
# on the lines at y -16.3, -11.8, -5.8 and -1.3.
ROAD_TOP = 0.9


def ry(y):
    return (ROAD_TOP - y) * 100


def road():
    w, h = 1000, int(round(ry(-23.6)))
    s = Svg(w, h, 'road4')
    rng = random.Random(4)
    far_kerb, near_kerb = ry(0.75), ry(-18.0)
    s.rect(0, 0, w, far_kerb, s.lin([(0, '#D5D8DC'), (1, '#AEB3BB')]))
    s.rect(0, far_kerb, w, near_kerb - far_kerb, s.lin([(0, '#6A6E76'), (0.35, '#4B4E55'), (1, '#2E3137')]))
    for _ in range(260):
        y = rng.uniform(far_kerb + 10, near_kerb - 10)
        s.circle(rng.uniform(0, w), y, rng.uniform(1.5, 4), rng.choice(['#2C2F34', '#5E6267']), 'opacity="0.5"')
    s.rect(0, near_kerb, w, 26, '#C7CBD1')
    s.rect(0, near_kerb + 26, w, h - near_kerb - 26, s.lin([(0, '#B1ADA7'), (1, '#8E8A84')]))
    # the near pavement, where the HUD's dial and buttons sit
    for x in range(0, w, 250):
        s.line(x, near_kerb + 30, x, h, '#7E7A74', 4)
    for y in (ry(-20.2), ry(-21.9)):
        s.line(0, y, w, y, '#7E7A74', 4)
    # edge lines, then the lane lines: dashed between lanes of one direction, a double solid
    # line between the two directions; farther lines are thinner
    s.rect(0, ry(0.45), w, 8, '#EDEDED')
    s.rect(0, ry(-17.6), w, 14, '#EDEDED')
    s.rect(300, ry(-14.0), 400, 16, '#F4F4F4', 5)
    s.rect(0, ry(-8.6), w, 10, '#FFD23F')
    s.rect(0, ry(-8.95), w, 10, '#FFD23F')
    s.rect(320, ry(-3.5), 360, 10, '#F4F4F4', 4)
    return s.text()


def main():
    out = os.path.join(sys.argv[1] if len(sys.argv) > 1 else 'assets', 'traffic')
    os.makedirs(out, exist_ok=True)
    for c in CARS:
        write(os.path.join(out, c.name + '.svg'), car_svg(c))
    write(os.path.join(out, 'bonus_coin.svg'), bonus_coin())
    write(os.path.join(out, 'bonus_fuel.svg'), bonus_fuel())
    write(os.path.join(out, 'arrow_frame.svg'), arrow_frame())
    write(os.path.join(out, 'arrow_fill.svg'), arrow_fill())
    write(os.path.join(out, 'arrow_mark.svg'), arrow_mark())
    write(os.path.join(out, 'road4.svg'), road())


if __name__ == '__main__':
    main()
