"""Chapter 2, TOWN: daytime streets, shops with awnings."""
import math
import random
from svgkit import Svg, mix, dark, light, f, smooth_path, periodic, hill_path, wrap_xs
import pieces as P
from pieces import U

PAL = {
    'sky': [(0, '#4DA3E6'), (0.6, '#8FD0F4'), (1, '#DDF3FF')],
    'asphalt': '#3B3F46', 'kerb': '#C7CBD1', 'edge_line': '#F4F4F4', 'marking': '#F4F4F4',
    'leaf': '#5DB33C', 'leaf_dark': '#3F8A2A', 'leaf_light': '#8ED65F', 'trunk': '#7E5A3C',
    'steel': '#5C6470',
}
CL = ('#FFFFFF', '#D3E9F8')


def sky():
    return P.sky(PAL, 't_sky', sun=(380, 170, 70, '#FFE36E', '#FFF6C4'),
                 clouds=[(900, 160, 0.8) + CL, (1500, 280, 0.95) + CL, (1850, 120, 0.5) + CL, (250, 420, 0.55) + CL],
                 far_hills=[(760, 30, '#C6E2F1')])


def skyline(s, W, base, hmin, hmax, col, rng, wmin=80, wmax=190, win=None, spires=True, win_op=0.5):
    x = 0
    blocks = []
    while x < W - wmin:
        w = rng.uniform(wmin, wmax)
        if W - (x + w) < wmin:
            w = W - x
        blocks.append((x, w, rng.uniform(hmin, hmax)))
        x += w
    for i, (x, w, h) in enumerate(blocks):
        top = base - h
        s.rect(x - 0.5, top, w + 1, h + 2, col)
        r = rng.random()
        if spires and r < 0.12:
            s.path('M%s %s A%s %s 0 0 1 %s %s Z' % (f(x + w * 0.2), f(top), f(w * 0.3), f(w * 0.3), f(x + w * 0.8), f(top)), col)
            s.rect(x + w / 2 - 2, top - w * 0.3 - 30, 4, 34, col)
        elif spires and r < 0.22:
            s.poly([(x + w * 0.3, top), (x + w * 0.5, top - 90), (x + w * 0.7, top)], col)
        elif r < 0.45:
            s.rect(x + w * 0.25, top - 20, w * 0.5, 22, col)
        elif r < 0.55:
            s.rect(x + w * 0.6, top - 36, 6, 38, col)
        if win:
            for yy in range(int(top + 16), int(base - 10), 26):
                for xx in range(int(x + 10), int(x + w - 14), 20):
                    if rng.random() < 0.55:
                        s.rect(xx, yy, 9, 12, win, 'opacity="%.2f"' % (win_op * rng.uniform(0.5, 1)))


def far():
    W, H = 2400, 600
    s = Svg(W, H, 't_far')
    rng = random.Random(31)
    skyline(s, W, 600, 220, 520, '#BCD3E4', rng, win='#D9E8F2', win_op=0.9)
    skyline(s, W, 600, 110, 320, '#9DB9CF', rng, wmin=100, wmax=220, win='#C2D6E6', spires=False, win_op=0.9)
    for i in range(40):   # park trees along the bottom
        x = i * W / 40 + rng.uniform(-15, 15)
        for xx in wrap_xs(x, 40, W):
            s.circle(xx, 560, rng.uniform(26, 38), '#8DBF86')
    s.rect(0, 565, W, 35, '#8DBF86')
    return s


def lit_none(rng):
    return None


def house0():   # three storeys and a shop with a red awning
    W, H = 800, 900
    s = Svg(W, H, 't_h0')
    rng = random.Random(1)
    P.building(s, 60, 740, H, 3, 170, '#F1C9A0', '#FFFFFF', P.glass_grad(s), rng, roof='gable', roof_col='#C8503A',
               shop=('#E8402A', '#FFFFFF', '#3E6E9E'), cols=3, ground_h=230)
    return s


def house1():   # four storeys, yellow, balconies, mansard
    W, H = 700, 1150
    s = Svg(W, H, 't_h1')
    rng = random.Random(2)
    P.building(s, 50, 650, H, 4, 185, '#F6D66E', '#FFFFFF', P.glass_grad(s), rng, roof='mansard', roof_col='#5E6A80',
               shop=('#2E8B57', '#F4F4F4', '#8A5A34'), cols=3, balconies=True, ground_h=220)
    return s


def house2():   # two-storey cafe
    W, H = 900, 700
    s = Svg(W, H, 't_h2')
    rng = random.Random(3)
    P.building(s, 50, 850, H, 2, 190, '#B9E0D2', '#FFFFFF', P.glass_grad(s), rng, roof='flat',
               shop=('#FF8A00', '#FFF3D6', '#B5523A'), cols=4, ground_h=250)
    for x in (120, 250):   # cafe table
        s.rect(x - 34, H - 62, 68, 8, '#5E4A3E', rx=3)
        s.rect(x - 3, H - 56, 6, 56, '#5E4A3E')
    return s


def house3():   # brick corner block with a blue awning and a roof tank
    W, H = 1000, 1000
    s = Svg(W, H, 't_h3')
    rng = random.Random(4)
    top = P.building(s, 60, 940, H, 3, 200, '#C8664A', '#F4EEE2', P.glass_grad(s), rng, roof='flat',
                     shop=('#2F6FB5', '#FFFFFF', '#2A3560'), cols=4, ground_h=240)
    for y in range(int(top + 20), H - 240, 30):   # brick courses
        s.rect(60, y, 880, 2, '#A9503A', 'opacity="0.45"')
    s.rect(720, top - 130, 120, 100, '#8A6A4E', rx=10)
    for x in (730, 830):
        s.rect(x, top - 30, 8, 30, '#5E5A66')
    s.path('M720 %s L780 %s L840 %s Z' % (f(top - 130), f(top - 170), f(top - 130)), '#6E5040')
    return s


def object0():   # bus stop shelter
    W, H = 360, 300
    s = Svg(W, H, 't_o0')
    frame = '#2F6FB5'
    s.rect(20, 20, 14, H - 20, frame)
    s.rect(320, 20, 14, H - 20, frame)
    s.rect(34, 50, 286, H - 90, '#CDEBFF', 'opacity="0.45"')
    s.path('M40 60 L110 60 L60 230 Z', '#FFFFFF', 'opacity="0.35"')
    s.rect(8, 8, 344, 30, s.lin([(0, light(frame, 0.15)), (1, dark(frame, 0.2))]), rx=6)
    s.rect(230, 60, 80, 110, '#FFD23F')   # timetable board
    s.rect(238, 70, 64, 8, '#2A3560')
    for y in range(88, 160, 14):
        s.rect(238, y, 50, 5, '#8A7A40')
    s.rect(60, H - 80, 160, 14, '#8A5A34', rx=4)
    for x in (75, 200):
        s.rect(x, H - 66, 8, 66, '#444B55')
    return s


def object1():   # round traffic sign
    W, H = 110, 330
    s = Svg(W, H, 't_o1')
    s.rect(49, 90, 12, H - 90, s.lin([(0, '#C9CED6'), (1, '#7E848C')], 0, 0, 1, 0))
    s.circle(55, 56, 50, '#FFFFFF')
    s.circle(55, 56, 44, '#D9322B')
    s.circle(55, 56, 30, '#FFFFFF')
    s.rect(30, 50, 50, 12, '#D9322B')
    return s


def object2():   # litter bin
    W, H = 90, 120
    s = Svg(W, H, 't_o2')
    s.rect(12, 20, 66, 96, s.lin([(0, '#4F9A5A'), (1, '#2E6B43')], 0, 0, 1, 0), rx=8)
    for x in (26, 42, 58):
        s.rect(x, 32, 5, 70, '#245536')
    s.rect(6, 10, 78, 16, '#245536', rx=6)
    s.rect(38, H - 8, 14, 8, '#444B55')
    return s


def object3():   # street tree in a grate
    W, H = 300, 440
    s = Svg(W, H, 't_o3')
    P.round_tree(s, 150, H - 20, 120, 170, PAL, random.Random(8))
    s.rect(70, H - 20, 160, 20, '#6B6E76', rx=4)
    for x in range(80, 225, 16):
        s.rect(x, H - 18, 6, 16, '#44474E')
    return s


def fence():   # low stone wall with railing
    W, H = 800, 150
    s = Svg(W, H, 't_fence')
    iron = '#2F3540'
    s.rect(0, 40, W, 6, iron)
    for x in range(10, W, 25):
        s.rect(x, 40, 5, 50, iron)
        s.poly([(x - 3, 42), (x + 2.5, 30), (x + 8, 42)], iron)
    stone = '#CFC6B5'
    s.rect(0, 86, W, 64, s.lin([(0, light(stone, 0.15)), (1, dark(stone, 0.15))]))
    s.rect(0, 82, W, 12, light(stone, 0.2))
    for row in range(2):
        y = 94 + row * 28
        s.rect(0, y + 26, W, 2, dark(stone, 0.25))
        for x in range(0 if row == 0 else 50, W + 1, 100):
            s.rect(x, y, 2, 28, dark(stone, 0.25))
    for x in (100, 500):
        s.rect(x - 22, 20, 44, 66, s.lin([(0, light(stone, 0.1)), (1, dark(stone, 0.2))], 0, 0, 1, 0))
        s.rect(x - 28, 12, 56, 14, light(stone, 0.25), rx=3)
    return s


def lamp():   # modern street lamp
    W, H = 120, 700
    s = Svg(W, H, 't_lamp')
    st = PAL['steel']
    g = s.lin([(0, light(st, 0.3)), (1, dark(st, 0.3))], 0, 0, 1, 0)
    s.path('M48 %d L52 90 L60 90 L64 %d Z' % (H, H), g)
    s.rect(42, H - 60, 28, 60, dark(st, 0.2), rx=4)
    s.stroke_path('M56 96 C56 40 80 32 104 40', dark(st, 0.1), 9)
    s.path('M80 38 L118 44 L112 56 L84 52 Z', dark(st, 0.25))
    s.rect(86, 52, 24, 5, '#FFF3C4')
    return s


def pole():   # traffic lights on a tall pole
    W, H = 150, 900
    s = Svg(W, H, 't_pole')
    st = PAL['steel']
    s.path('M66 %d L69 60 L81 60 L84 %d Z' % (H, H), s.lin([(0, light(st, 0.3)), (1, dark(st, 0.3))], 0, 0, 1, 0))
    s.rect(58, H - 50, 34, 50, dark(st, 0.2), rx=4)
    s.rect(45, 140, 60, 170, '#2A2E35', rx=12)
    for i, c in enumerate(('#FF4A3A', '#FFC23A', '#3AD16A')):
        s.circle(75, 170 + i * 54, 20, c if i == 2 else dark(c, 0.55))
        s.rect(52, 150 + i * 54, 46, 8, '#1E2127', rx=3)
    s.circle(75, 278, 36, s.rad([(0, '#3AD16A', 0.45), (1, '#3AD16A', 0)]))
    s.rect(36, 430, 78, 44, '#2F6FB5', rx=6)   # street name plate
    s.rect(44, 446, 62, 6, '#FFFFFF')
    s.rect(58, 560, 34, 60, '#2A2E35', rx=8)   # push button box
    s.circle(75, 580, 7, '#FFD23F')
    s.circle(75, 62, 10, dark(st, 0.2))
    return s


def grass():   # sidewalk slabs
    W, H = 1000, 120
    s = Svg(W, H, 't_walk')
    slab = '#C9C5BE'
    s.rect(0, 0, W, H, s.lin([(0, dark(slab, 0.12)), (0.12, slab), (1, dark(slab, 0.08))]))
    s.rect(0, 0, W, 8, dark(slab, 0.3))
    s.rect(0, 60, W, 2, dark(slab, 0.22))
    for x in range(0, W, 100):
        s.rect(x, 8, 2, 52, dark(slab, 0.22))
        s.rect(x + 50, 62, 2, 58, dark(slab, 0.22))
    rng = random.Random(7)
    for _ in range(40):
        x, y = rng.uniform(4, W - 4), rng.uniform(12, H - 4)
        s.circle(x, y, rng.uniform(1.5, 3), dark(slab, 0.18), 'opacity="0.5"')
    return s


def road():
    return P.road(PAL, 't_road')


def marking():
    return P.marking(PAL, 't_mark')
