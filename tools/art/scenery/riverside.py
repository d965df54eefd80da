"""Chapter 3, RIVERSIDE: a misty morning on a bridge over a wide river."""
import math
import random
from svgkit import Svg, mix, dark, light, f, smooth_path, periodic, hill_path, wrap_xs
import pieces as P
from pieces import U

PAL = {
    'sky': [(0, '#79AEE0'), (0.5, '#BCD6EE'), (0.8, '#F7D6C8'), (1, '#FFE9D6')],
    'asphalt': '#45474F', 'kerb': '#C9C0B0', 'edge_line': '#F4F4F4', 'marking': '#F4F4F4',
    'leaf': '#7DB85A', 'leaf_dark': '#4F8A3E', 'leaf_light': '#B4DA7A', 'trunk': '#7A5A44',
    'water': '#6FB3D2', 'water_dark': '#3F82A8',
    'steel': '#3E5B6E', 'rim': '#E8EEF2', 'spoke': '#C9D4DC', 'base': '#8E9AA6', 'booth': '#F2C14E',
    'booth_roof': '#D9432E', 'pods': ['#FF8A00', '#3FA9F5', '#FF5E7E', '#6DBE45'],
}
CL = ('#FFFFFF', '#F1D8D4')
# morning: boats and piers sit on the water line, the railing on the bridge deck
LAYOUT = {'fence': -16.05, 'objects': -16.05, 'lamp': -16.05, 'pole': -16.05, 'houses': -15.3}


def sky():
    return P.sky(PAL, 'r_sky', sun=(560, 610, 75, '#FFF0C4', '#FFD8B0'),
                 clouds=[(240, 170, 0.7) + CL, (1050, 120, 0.9) + CL, (1650, 300, 0.7) + CL],
                 far_hills=[(660, 55, '#B9C6DE'), (740, 35, '#C4CFE0')],
                 haze=(560, '#FFF1E6'))


def far():
    W, H = 2400, 600
    s = Svg(W, H, 'r_far')
    rng = random.Random(41)
    s.path(hill_path(W, H, 240, periodic(W, [(2, 50), (5, 20)], rng)), '#AFC3C8')
    bank = periodic(W, [(3, 18), (8, 8)], rng)
    s.path(hill_path(W, H, 340, bank), '#9DBB98')
    for i in range(48):   # tree line on the far bank
        x = i * W / 48 + rng.uniform(-10, 10)
        y = 352 + bank(x)
        r = rng.uniform(18, 34)
        for xx in wrap_xs(x, r, W):
            s.circle(xx, y - r * 0.6, r, '#86AA84')
    for i in range(6):   # little houses with a church
        x = i * W / 6 + 140
        y = 360 + bank(x)
        s.rect(x - 26, y - 30, 52, 30, '#EDE4D6')
        s.poly([(x - 30, y - 28), (x, y - 50), (x + 30, y - 28)], '#C9806E')
        if i == 3:
            s.rect(x + 34, y - 90, 20, 90, '#EDE4D6')
            s.poly([(x + 30, y - 88), (x + 44, y - 130), (x + 58, y - 88)], '#9E6E6A')
    s.rect(0, 368, W, H - 368, s.lin([(0, '#BFDCE8'), (0.4, '#93C7DE'), (1, PAL['water'])]))
    for i in range(60):   # glints
        x, y = rng.uniform(0, W), rng.uniform(385, 590)
        w = rng.uniform(20, 70) * (0.5 + (y - 380) / 300)
        for xx in wrap_xs(x, w, W):
            s.rect(xx - w / 2, y, w, 3, '#FFFFFF', 'opacity="0.5"')
    for i in range(10):   # reed clumps along the far bank
        x = i * W / 10 + rng.uniform(-30, 30)
        for xx in wrap_xs(x, 40, W):
            for k in range(7):
                s.path('M%s 374 L%s %s L%s 374 Z' % (f(xx + k * 7 - 24), f(xx + k * 7 - 22 + rng.uniform(-6, 6)), f(374 - rng.uniform(18, 36)), f(xx + k * 7 - 19)), '#7E9E6E')
    return s


def water_line(s, x0, x1, y, col='#6FB3D2'):
    s.rect(x0, y, x1 - x0, 40, col, 'opacity="0.65"')


def house0():   # lighthouse on rocks
    W, H = 640, 1150
    s = Svg(W, H, 'r_h0')
    s.path('M40 %d C60 1020 150 990 230 1010 C300 960 420 990 470 1030 C540 1020 600 1070 620 %d Z' % (H, H), s.lin([(0, '#9A948C'), (1, '#5E5A56')]))
    s.path('M230 1010 C300 960 420 990 470 1030 L420 1060 Z', '#B9B2A8', 'opacity="0.7"')
    x0, x1, xt0, xt1 = 230, 410, 262, 378
    s.path('M%d 1020 L%d 260 L%d 260 L%d 1020 Z' % (x0, xt0, xt1, x1), s.lin([(0, '#FFFFFF'), (0.65, '#E9ECEF'), (1, '#BFC6CC')], 0, 0, 1, 0))
    for y0, y1 in ((420, 520), (680, 780), (920, 1010)):   # red bands follow the taper
        def wx(y):
            t = (y - 260) / 760
            return x0 + (xt0 - x0) * (1 - t), x1 + (xt1 - x1) * (1 - t)
        a0, b0 = wx(y0)
        a1, b1 = wx(y1)
        s.poly([(a0, y0), (b0, y0), (b1, y1), (a1, y1)], '#D9432E')
    s.rect(236, 230, 168, 34, '#2A3560', rx=4)
    for x in range(244, 400, 22):
        s.rect(x, 196, 5, 36, '#2A3560')
    s.rect(236, 192, 168, 8, '#2A3560')
    s.rect(268, 110, 104, 90, '#FFF3B0')
    s.rect(268, 110, 104, 90, 'none', 'stroke="#2A3560" stroke-width="8"')
    s.rect(316, 110, 8, 90, '#2A3560')
    s.path('M258 112 L320 40 L382 112 Z', '#D9432E')
    s.circle(320, 34, 10, '#2A3560')
    s.circle(320, 155, 140, s.rad([(0, '#FFF3B0', 0.5), (1, '#FFF3B0', 0)]))
    for y in (380, 620, 860):
        P.window(s, 300, y, 40, 56, '#2A3560', '#9FD3F5', cross=False, sill=False)
    P.door(s, 295, 1020, 50, 90, '#2A3560', '#1B2440', arch=True)
    water_line(s, 0, W, H - 40)
    return s


def house1():   # boathouse on stilts
    W, H = 820, 620
    s = Svg(W, H, 'r_h1')
    wood = '#A7744A'
    for x in range(80, 760, 80):
        s.rect(x, 380, 20, H - 380, '#5E4330')
    s.rect(50, 370, 720, 26, '#6B4A36')
    s.rect(80, 170, 560, 200, s.lin([(0, light(wood, 0.1)), (1, dark(wood, 0.15))]))
    for x in range(80, 640, 26):
        s.rect(x, 170, 3, 200, dark(wood, 0.3), 'opacity="0.5"')
    P.gable_roof(s, 80, 640, 178, 40, 36, '#3F6E8E')
    s.rect(250, 240, 220, 130, '#3A2A20')
    s.rect(250, 240, 220, 130, 'none', 'stroke="#F4EEE2" stroke-width="10"')
    P.window(s, 140, 230, 64, 64, '#F4EEE2', P.glass_grad(s, '#FFE8D8', '#7FA8CC'))
    P.window(s, 530, 230, 64, 64, '#F4EEE2', P.glass_grad(s, '#FFE8D8', '#7FA8CC'))
    s.rect(640, 330, 160, 16, '#6B4A36')   # jetty
    for x in range(650, 800, 40):
        s.rect(x, 300, 6, 30, '#6B4A36')
    s.rect(646, 296, 152, 6, '#6B4A36')
    s.circle(760, 290, 24, 'none', 'stroke="#FF5E3A" stroke-width="11"')
    water_line(s, 0, W, H - 60)
    return s


def house2():   # moored sailing boat
    W, H = 760, 900
    s = Svg(W, H, 'r_h2')
    s.rect(372, 60, 12, 720, '#8A5A34')
    s.path('M384 80 L384 700 L690 700 Z', s.lin([(0, '#FFFFFF'), (1, '#E4E9EE')], 0, 0, 1, 0))
    s.path('M372 130 L372 700 L130 700 Z', s.lin([(0, '#F4E6D0'), (1, '#FFFFFF')], 0, 0, 1, 0))
    s.path('M384 80 L384 700 L470 700 Z', '#D5DCE3', 'opacity="0.6"')
    s.path('M384 60 L450 78 L384 96 Z', '#D9432E')
    s.path('M80 740 L690 740 L620 850 L160 850 Z', s.lin([(0, '#2F6FB5'), (1, '#1E4A7E')]))
    s.rect(70, 724, 630, 22, '#F4EEE2', rx=8)
    s.rect(150, 790, 460, 10, '#FFFFFF', 'opacity="0.8"')
    s.rect(280, 680, 180, 50, '#F4EEE2', rx=8)
    for x in (300, 350, 400):
        s.circle(x + 10, 705, 10, '#7FA8CC')
    water_line(s, 0, W, H - 70)
    return s


def house3():   # weeping willow on a grassy bank
    W, H = 900, 820
    s = Svg(W, H, 'r_h3')
    s.path('M0 %d C120 740 300 720 450 730 C620 720 800 740 900 %d Z' % (H, H), s.lin([(0, '#8CBF5E'), (1, '#5E9A44')]))
    s.path('M430 740 C420 600 400 520 440 420 L470 420 C500 520 480 620 490 740 Z', s.lin([(0, '#8A6A50'), (1, '#5E4636')], 0, 0, 1, 0))
    s.stroke_path('M450 470 C380 400 320 380 260 380', '#6E5442', 18)
    s.stroke_path('M470 450 C540 390 600 370 660 380', '#6E5442', 16)
    rng = random.Random(9)
    for col, n, dy in (('#4F8A3E', 34, 0), ('#7DB85A', 30, -10), ('#B4DA7A', 14, -30)):
        for i in range(n):
            a = math.pi * (i / (n - 1))
            cx = 450 - math.cos(a) * 330 * rng.uniform(0.85, 1.05)
            top = 190 + (1 - math.sin(a)) * 140 + dy + rng.uniform(-20, 20)
            length = rng.uniform(260, 440) * (0.55 + 0.45 * math.sin(a)) + (1 - math.sin(a)) * 120
            wd = rng.uniform(34, 52)
            s.path('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
                f(cx - wd / 2), f(top), f(cx - wd / 2), f(top + length * 0.6), f(cx - 4), f(top + length * 0.9), f(cx + 2), f(top + length),
                f(cx + 6), f(top + length * 0.8), f(cx + wd / 2), f(top + length * 0.5), f(cx + wd / 2), f(top)), col)
        for k in range(7):
            s.circle(450 + (k - 3) * 92, 262 + dy + abs(k - 3) * 22, 96 - abs(k - 3) * 8, col)
    water_line(s, 0, W, H - 40)
    return s


def mill():
    return P.ferris('r_ferris', PAL)


def object0():   # bench
    W, H = 260, 130
    s = Svg(W, H, 'r_o0')
    iron = '#2F3540'
    s.rect(20, 20, 220, 16, '#8A5A34', rx=4)
    s.rect(20, 42, 220, 16, '#8A5A34', rx=4)
    s.rect(10, 72, 240, 14, '#A7744A', rx=4)
    for x in (36, 214):
        s.path('M%d 20 L%d 86 L%d %d L%d %d L%d 86 L%d 20 Z' % (x - 6, x - 6, x - 20, H, x - 10, H, x + 6, x + 6), iron)
    return s


def object1():   # life-ring stand
    W, H = 120, 220
    s = Svg(W, H, 'r_o1')
    s.rect(52, 40, 16, 180, '#F4EEE2')
    s.rect(40, 26, 40, 20, '#2A3560', rx=4)
    s.circle(60, 110, 44, '#FF5E3A')
    s.circle(60, 110, 24, 'none')
    for a in (45, 135, 225, 315):
        s.group('rotate(%d 60 110)' % a, lambda: s.rect(52, 64, 16, 22, '#FFFFFF'))
    s.circle(60, 110, 24, '#F4EEE2')
    s.rect(52, 90, 16, 40, '#F4EEE2')
    return s


def object2():   # flower planter
    W, H = 240, 160
    s = Svg(W, H, 'r_o2')
    rng = random.Random(12)
    p = dict(PAL)
    P.bush(s, 120, 90, 200, 90, p, rng, flowers=['#FF5E7E', '#FFD23F', '#FFFFFF', '#B07CFF'])
    s.path('M20 90 L220 90 L204 %d L36 %d Z' % (H, H), s.lin([(0, '#C9806E'), (1, '#8E4E3E')]))
    s.rect(14, 84, 212, 14, '#B56A58', rx=4)
    return s


def object3():   # mooring bollard with rope
    W, H = 120, 110
    s = Svg(W, H, 'r_o3')
    s.path('M30 %d L36 36 L84 36 L90 %d Z' % (H, H), s.lin([(0, '#5E6A78'), (1, '#2F3540')], 0, 0, 1, 0))
    s.ellipse(60, 32, 36, 14, '#4A5562')
    s.ellipse(60, 28, 30, 10, '#6E7A88')
    s.stroke_path('M34 60 C60 74 80 50 90 62 C100 74 110 96 116 %d' % H, '#E2C78A', 9)
    s.stroke_path('M30 72 C60 86 80 62 90 76', '#E2C78A', 9)
    return s


def fence():   # bridge railing on the deck edge
    W, H = 800, 150
    s = Svg(W, H, 'r_fence')
    iron = '#2F4A5E'
    s.rect(0, 120, W, 30, s.lin([(0, '#D9D0C0'), (1, '#A89E8E')]))
    s.rect(0, 20, W, 14, s.lin([(0, light(iron, 0.3)), (1, iron)]), rx=2)
    s.rect(0, 104, W, 10, iron)
    for i in range(16):
        x = i * 50 + 25
        s.rect(x - 3, 34, 6, 72, iron)
        s.circle(x, 70, 9, 'none', 'stroke="%s" stroke-width="4"' % iron)
    for x in (200, 600):
        s.rect(x - 16, 8, 32, 112, s.lin([(0, light(iron, 0.25)), (1, dark(iron, 0.2))], 0, 0, 1, 0), rx=3)
        s.circle(x, 8, 14, light(iron, 0.1))
    return s


def lamp():   # twin-lantern bridge lamp
    W, H = 160, 700
    s = Svg(W, H, 'r_lamp')
    iron = '#2F4A5E'
    g = s.lin([(0, light(iron, 0.3)), (1, dark(iron, 0.3))], 0, 0, 1, 0)
    s.path('M58 %d L64 %d L74 180 L86 180 L96 %d L102 %d Z' % (H, H - 50, H - 50, H), g)
    s.rect(66, 170, 28, 16, iron, rx=4)
    s.stroke_path('M80 180 C80 130 40 140 30 110', iron, 7)
    s.stroke_path('M80 180 C80 130 120 140 130 110', iron, 7)
    for cx in (30, 130):
        s.path('M%d 110 L%d 110 L%d 60 L%d 60 Z' % (cx - 16, cx + 16, cx + 20, cx - 20), '#FFF0C4')
        s.path('M%d 62 L%d 44 L%d 62 Z' % (cx - 24, cx, cx + 24), iron)
        s.rect(cx - 18, 106, 36, 8, iron)
        s.circle(cx, 86, 50, s.rad([(0, '#FFF0C4', 0.3), (1, '#FFF0C4', 0)]))
    s.circle(80, 120, 10, iron)
    return s


def pole():   # flag mast
    W, H = 150, 900
    s = Svg(W, H, 'r_pole')
    s.path('M38 30 L38 16 L120 34 L100 56 L128 82 L38 70 Z', s.lin([(0, '#3FA9F5'), (1, '#2A6FB0')], 0, 0, 1, 0))
    s.path('M38 40 L110 40 L96 56 L114 74 L38 62 Z', '#FFFFFF', 'opacity="0.85"')
    s.path('M30 %d L33 16 L41 16 L44 %d Z' % (H - 40, H - 40), s.lin([(0, '#FFFFFF'), (1, '#B9C2CC')], 0, 0, 1, 0))
    s.circle(37, 12, 10, '#FFD23F')
    s.rect(14, H - 60, 46, 60, s.lin([(0, '#D9D0C0'), (1, '#A89E8E')]), rx=4)
    return s


def grass():   # water strip with waves
    W, H = 1000, 120
    s = Svg(W, H, 'r_water')
    wave = []
    for x in range(0, W + 1, 10):
        wave.append((x, 10 + 4 * math.sin(2 * math.pi * x / 125)))
    s.path(smooth_path(wave, close=False) + ' L%d %d L0 %d Z' % (W, H, H), s.lin([(0, '#8CC8E0'), (0.5, PAL['water']), (1, PAL['water_dark'])]))
    rng = random.Random(5)
    for row, (y, per, op) in enumerate([(32, 125, 0.6), (58, 100, 0.45), (88, 200, 0.35)]):
        d = []
        for i in range(W // per):
            x = i * per + (per / 2 if row % 2 else 0) + rng.uniform(-10, 10)
            w = per * 0.45
            for xx in wrap_xs(x, w / 2 + 2, W):
                d.append('M%s %s Q%s %s %s %s' % (f(xx - w / 2), f(y), f(xx), f(y - 8), f(xx + w / 2), f(y)))
        s.add('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="%.2f"/>' % (' '.join(d), op))
    return s


def road():   # bridge deck
    s = P.road(PAL, 'r_road')
    return s


def marking():
    return P.marking(PAL, 'r_mark')
