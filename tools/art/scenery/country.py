"""Chapter 1, COUNTRY ROAD: late afternoon, golden fields, barns and silos."""
import math
import random
from svgkit import Svg, mix, dark, light, f, smooth_path, periodic, hill_path, wrap_xs
import pieces as P
import village as V

PAL = {
    'sky': [(0, '#4F7FC4'), (0.45, '#A7B4D6'), (0.78, '#F5BE8A'), (1, '#FFD89C')],
    'asphalt': '#403E45', 'kerb': '#C4B8A8', 'edge_line': '#F4EEE2', 'marking': '#F4EEE2',
    'grass_top': '#A9C24E', 'grass_bot': '#6E8F2E', 'flowers': ['#FF8A00', '#FFFFFF', '#7FA6FF'],
    'leaf': '#7FAE3A', 'leaf_dark': '#4F7A2A', 'leaf_light': '#C7D45A', 'trunk': '#7A4E30',
    'wood': '#8A5E3C', 'insul': '#E8E2D0', 'insul_dark': '#6B665C', 'wire': '#3A3235',
}
CLOUD = ('#FFF1DE', '#F1B79C')


def sky():
    return P.sky(PAL, 'c_sky', sun=(1420, 600, 90, '#FFD27A', '#FFB36B'),
                 clouds=[(260, 180, 0.9) + CLOUD, (900, 110, 0.65) + CLOUD, (1250, 300, 0.8) + CLOUD,
                         (1760, 220, 0.55) + CLOUD, (620, 400, 0.45) + CLOUD],
                 far_hills=[(650, 60, '#C4A8C0'), (730, 40, '#D2A99F'), (800, 28, '#D9B08E')])


def far():
    W, H = 2400, 600
    s = Svg(W, H, 'c_far')
    rng = random.Random(21)
    s.path(hill_path(W, H, 210, periodic(W, [(2, 50), (5, 22), (9, 8)], rng)), s.lin([(0, '#C9B495'), (1, '#BBA87E')]))
    a = periodic(W, [(3, 40), (5, 16)], rng)
    s.path(hill_path(W, H, 300, a), '#C8AE62')
    b = periodic(W, [(2, 24), (7, 10)], rng)
    P.field_band(s, W, lambda x: 300 + a(x) + 4, lambda x: 400 + b(x), '#E2BE5C', '#C79E3E', slant=40, spacing=22)
    # a far farmstead and tree lines on the first field edge
    for i in range(12):
        x = i * W / 12 + rng.uniform(-50, 50)
        y = 300 + a(x) + 10
        for xx in wrap_xs(x, 60, W):
            if i % 4 == 1:
                s.rect(xx - 22, y - 26, 44, 26, '#B4553E')
                s.poly([(xx - 26, y - 24), (xx, y - 42), (xx + 26, y - 24)], '#7E3B2E')
                s.rect(xx + 26, y - 50, 14, 50, '#C9C2B6')
                s.ellipse(xx + 33, y - 50, 7, 5, '#AFA89C')
            else:
                for j in range(4):
                    s.circle(xx - 24 + j * 16, y - 10 - (j % 2) * 4, 11, '#8C9A48')
    c = periodic(W, [(3, 18), (8, 6)], rng)
    P.field_band(s, W, lambda x: 400 + b(x), lambda x: 490 + c(x), '#B3B94A', '#8E9A37', slant=70, spacing=28)
    P.field_band(s, W, lambda x: 490 + c(x), lambda x: 602, '#D9A646', '#B9822F', slant=110, spacing=34)
    for i in range(20):   # hedgerow dots
        x = i * W / 20 + rng.uniform(-30, 30)
        y = 400 + b(x)
        for xx in wrap_xs(x, 30, W):
            s.circle(xx, y - 4, 12, '#6E8A34')
            s.circle(xx + 14, y - 2, 9, '#6E8A34')
    return s


def house0():   # red barn with a gambrel roof
    W, H = 900, 760
    s = Svg(W, H, 'c_h0')
    red, trim = '#B83A2C', '#F4EEE2'
    x0, x1, eave = 80, 820, 360
    s.rect(x0, eave, x1 - x0, H - eave, s.lin([(0, light(red, 0.08)), (1, dark(red, 0.15))]))
    for x in range(x0 + 30, x1, 30):
        s.rect(x, eave, 3, H - eave, dark(red, 0.25), 'opacity="0.5"')
    s.rect(x1 - 130, eave, 130, H - eave, dark(red, 0.3), 'opacity="0.3"')
    roof = [(x0 - 30, eave + 10), (x0 + 60, 170), (450, 60), (x1 - 60, 170), (x1 + 30, eave + 10)]
    s.poly(roof, s.lin([(0, '#5E4A45'), (1, '#3E302E')]))
    s.poly([(450, 60), (x1 - 60, 170), (x1 + 30, eave + 10), (600, eave + 10)], '#2B2120', 'opacity="0.35"')
    s.path('M%d %d L%d 170 L450 60 L%d 170 L%d %d' % (x0 - 30, eave + 10, x0 + 60, x1 - 60, x1 + 30, eave + 10), 'none', 'stroke="%s" stroke-width="14" stroke-linejoin="round"' % trim)
    s.rect(x0 - 30, eave + 4, x1 - x0 + 60, 14, trim)
    # hay loft door
    s.rect(380, 180, 140, 130, '#7E2A20')
    s.rect(380, 180, 140, 130, 'none', 'stroke="%s" stroke-width="10"' % trim)
    s.path('M380 180 L520 310 M520 180 L380 310', 'none', 'stroke="%s" stroke-width="8"' % trim)
    s.rect(440, 140, 20, 40, trim)
    # big doors
    for dx in (300, 450):
        s.rect(dx, 470, 150, H - 470, '#9E2F24')
        s.rect(dx, 470, 150, H - 470, 'none', 'stroke="%s" stroke-width="10"' % trim)
        s.path('M%d 470 L%d %d M%d 470 L%d %d' % (dx, dx + 150, H, dx + 150, dx, H), 'none', 'stroke="%s" stroke-width="8"' % trim)
    for wx in (140, 640):
        P.window(s, wx, 470, 90, 90, trim, P.glass_grad(s, '#FFE2B0', '#8C7A88'))
    s.rect(x0 - 6, H - 16, x1 - x0 + 12, 16, '#6B5A4E')
    return s


def silo(s, cx, base, w, h, col, dome):
    s.rect(cx - w / 2, base - h, w, h, s.lin([(0, light(col, 0.25)), (0.45, col), (1, dark(col, 0.3))], 0, 0, 1, 0))
    for y in range(int(base - h + 40), int(base), 44):
        s.rect(cx - w / 2, y, w, 4, dark(col, 0.2), 'opacity="0.6"')
    s.path('M%s %s A%s %s 0 0 1 %s %s Z' % (f(cx - w / 2 - 6), f(base - h), f(w / 2 + 6), f(w * 0.45), f(cx + w / 2 + 6), f(base - h)),
           s.lin([(0, light(dome, 0.3)), (1, dark(dome, 0.25))], 0, 0, 1, 0))
    s.rect(cx - w / 2 - 8, base - h - 4, w + 16, 12, dark(dome, 0.2), rx=4)
    s.rect(cx + w * 0.28, base - h, 8, h, '#5E5A56')
    for y in range(int(base - h + 20), int(base), 26):
        s.rect(cx + w * 0.28 - 8, y, 24, 4, '#5E5A56')


def house1():   # two silos and a shed
    W, H = 760, 1080
    s = Svg(W, H, 'c_h1')
    silo(s, 230, H, 220, 880, '#C9C4BA', '#9BA3AD')
    silo(s, 470, H, 180, 700, '#D9C9A8', '#B65A3C')
    x0, x1, eave = 520, 740, 830
    s.rect(x0, eave, x1 - x0, H - eave, s.lin([(0, '#B08A5E'), (1, '#8E6A44')]))
    for x in range(x0 + 22, x1, 22):
        s.rect(x, eave, 3, H - eave, '#6E5034', 'opacity="0.5"')
    s.poly([(x0 - 20, eave + 6), (x1 + 10, eave - 60), (x1 + 10, eave + 6)], '#7A675C')
    s.rect(x0 + 60, 920, 90, H - 920, '#5E4330')
    s.rect(0, H - 14, W, 14, '#6B5A4E')
    return s


def house2():   # farmhouse with porch
    W, H = 860, 720
    s = Svg(W, H, 'c_h2')
    wall, roof = '#F2D48E', '#7A4A36'
    x0, x1, eave = 70, 790, 320
    s.rect(x0 + 470, 120, 56, 150, '#9E5B42')
    s.rect(x0, eave, x1 - x0, H - eave, s.lin([(0, light(wall, 0.1)), (1, dark(wall, 0.1))]))
    for y in range(eave + 24, H, 24):
        s.rect(x0, y, x1 - x0, 2, dark(wall, 0.2), 'opacity="0.5"')
    s.rect(x1 - 110, eave, 110, H - eave, dark(wall, 0.25), 'opacity="0.3"')
    P.gable_roof(s, x0, x1, eave + 8, 100, 46, roof)
    P.window(s, 380, 170, 100, 100, '#FFFFFF', P.glass_grad(s, '#FFE4B5', '#8A7C92'))
    for x in (140, 600):
        P.window(s, x, 390, 100, 120, '#FFFFFF', P.glass_grad(s, '#FFE4B5', '#8A7C92'), shutters='#4F7A5A')
    # porch roof on posts
    s.rect(280, 540, 300, 16, '#6B4A36')
    s.poly([(262, 548), (300, 500), (560, 500), (598, 548)], '#8E5A40')
    for x in (290, 560):
        s.rect(x, 556, 12, H - 576, '#F4EEE2')
    P.door(s, 385, H - 20, 90, 150, '#6B8E5A', '#F4EEE2', arch=False)
    s.rect(270, H - 20, 320, 20, '#9E8E7E')
    s.rect(x0 - 6, H - 12, x1 - x0 + 12, 12, '#7E6A5A')
    return s


def haystack(s, cx, base, w, h, hay):
    d = 'M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        f(cx - w / 2), f(base), f(cx - w / 2), f(base - h * 0.7), f(cx - w * 0.2), f(base - h), f(cx), f(base - h),
        f(cx + w * 0.2), f(base - h), f(cx + w / 2), f(base - h * 0.7), f(cx + w / 2), f(base))
    s.path(d, s.lin([(0, light(hay, 0.25)), (0.6, hay), (1, dark(hay, 0.25))], 0, 0, 1, 0))
    for k in range(1, 5):
        yy = base - h * k / 6.5
        hw = w * 0.44 * (1 - (k / 6.5) ** 2.2)
        s.stroke_path('M%s %s Q%s %s %s %s' % (f(cx - hw), f(yy + 8), f(cx), f(yy - 10), f(cx + hw), f(yy + 8)), dark(hay, 0.2), 4, 'opacity="0.6"')
    s.rect(cx - 4, base - h - 30, 8, 40, '#7A4E30')


def house3():   # haystacks and a little tractor
    W, H = 920, 520
    s = Svg(W, H, 'c_h3')
    hay = '#E2B24E'
    haystack(s, 180, H, 300, 480, hay)
    haystack(s, 400, H, 240, 360, dark(hay, 0.05))
    # tractor
    red, blk = '#D9432E', '#2A2A30'
    tx = 560
    s.rect(tx + 20, H - 200, 190, 90, s.lin([(0, light(red, 0.15)), (1, dark(red, 0.15))]), rx=14)
    s.rect(tx + 150, H - 330, 130, 140, 'none', 'stroke="%s" stroke-width="14"' % blk)
    s.rect(tx + 140, H - 340, 150, 20, red, rx=6)
    s.rect(tx + 165, H - 315, 100, 110, '#CDE6F0', 'opacity="0.55"')
    s.rect(tx + 150, H - 200, 140, 100, s.lin([(0, light(red, 0.1)), (1, dark(red, 0.2))]), rx=10)
    s.rect(tx + 50, H - 260, 16, 60, blk)
    for cx, r in ((tx + 240, 95), (tx + 70, 62)):
        s.circle(cx, H - r, r, blk)
        s.circle(cx, H - r, r * 0.55, '#F2C14E')
        s.circle(cx, H - r, r * 0.2, blk)
    return s


def mill():   # a wind turbine: tower and three-blade rotor
    W, H = 300, 1300
    tower = Svg(W, H, 'c_mt')
    hub = (150, 70)
    tower.path('M115 %d L135 70 L165 70 L185 %d Z' % (H, H), tower.lin([(0, '#FFF6EA'), (0.6, '#E8DCCB'), (1, '#B9AFA8')], 0, 0, 1, 0))
    tower.rect(90, 40, 130, 60, tower.lin([(0, '#FFF6EA'), (1, '#CFC4B8')]), rx=26)
    tower.rect(100, H - 30, 100, 30, '#9E968E', rx=4)
    R = 520
    rotor = Svg(1080, 1080, 'c_mr')
    c = 540

    def blade():
        rotor.path('M%d %d C%d %d %d %d %d %d L%d %d C%d %d %d %d %d %d Z' % (
            c - 16, c, c - 34, c - 140, c - 18, c - R + 60, c - 4, c - R,
            c + 4, c - R, c + 14, c - R + 140, c + 30, c - 200, c + 16, c),
            rotor.lin([(0, '#FFFFFF'), (1, '#D9CFC6')], 0, 0, 1, 0))
        rotor.path('M%d %d L%d %d L%d %d Z' % (c + 2, c - 40, c - 2, c - R + 4, c + 16, c - 200), '#C9BDB3', 'opacity="0.5"')
    for k in range(3):
        rotor.group('rotate(%d %d %d)' % (k * 120 + 20, c, c), blade)
    rotor.circle(c, c, 34, '#F4EEE6')
    rotor.circle(c, c, 14, '#BDB2A8')
    return tower, rotor, hub


def object0():
    s = Svg(400, 520, 'c_o0')
    P.round_tree(s, 200, 518, 170, 170, PAL, random.Random(5), squat=0.9)
    return s


def object1():
    s = Svg(240, 140, 'c_o1')
    P.bush(s, 120, 138, 220, 130, PAL, random.Random(6))
    return s


def object2():   # square straw bale
    s = Svg(210, 120, 'c_o2')
    hay = '#E6BE5E'
    s.ellipse(105, 116, 100, 6, '#4E5A24', 'opacity="0.5"')
    s.rect(8, 12, 194, 104, s.lin([(0, light(hay, 0.2)), (1, dark(hay, 0.15))]), rx=10)
    for y in range(24, 112, 14):
        s.rect(14, y, 182, 3, dark(hay, 0.18), 'opacity="0.6"')
    for x in (60, 150):
        s.rect(x, 12, 8, 104, '#B0563A')
    return s


def object3():   # mailbox on a post with a flag
    s = Svg(110, 160, 'c_o3')
    s.rect(48, 60, 14, 100, '#7A5436')
    s.path('M10 70 L10 36 A22 22 0 0 1 32 14 L78 14 A22 22 0 0 1 100 36 L100 70 Z', s.lin([(0, '#5E7FB8'), (1, '#39527E')]))
    s.rect(10, 60, 90, 10, '#2E4266')
    s.ellipse(10, 42, 5, 26, '#2E4266')
    s.rect(86, 8, 6, 40, '#555')
    s.rect(86, 8, 22, 14, '#E8402A')
    return s


def fence():   # steel guard rail
    W, H = 800, 150
    s = Svg(W, H, 'c_fence')
    steel = '#B9BEC4'
    for x in (100, 300, 500, 700):
        s.rect(x - 9, 40, 18, H - 40, s.lin([(0, '#8E949B'), (1, '#5E646B')], 0, 0, 1, 0))
        s.rect(x - 14, 50, 28, 44, '#7E848B', rx=3)
    s.rect(0, 38, W, 62, s.lin([(0, light(steel, 0.5)), (0.3, steel), (0.5, dark(steel, 0.2)), (0.7, light(steel, 0.2)), (1, dark(steel, 0.35))]))
    s.rect(0, 66, W, 4, dark(steel, 0.35), 'opacity="0.5"')
    for x in (100, 300, 500, 700):
        s.circle(x, 69, 5, '#6E747B')
        s.rect(x - 10, 46, 20, 6, '#FF8A00')   # reflector
    return s


def lamp():   # farm lamp on a wooden post
    W, H = 100, 700
    s = Svg(W, H, 'c_lamp')
    wood = '#7A5436'
    s.rect(40, 80, 20, H - 80, s.lin([(0, light(wood, 0.15)), (1, dark(wood, 0.25))], 0, 0, 1, 0))
    s.rect(50, 86, 40, 10, '#4A4A50')
    s.path('M56 96 L94 96 L100 128 L50 128 Z', '#3E5E4A')
    s.ellipse(75, 128, 22, 9, '#FFE7A0')
    s.circle(75, 140, 46, s.rad([(0, '#FFE7A0', 0.35), (1, '#FFE7A0', 0)]))
    s.rect(38, 72, 24, 12, dark(wood, 0.3), rx=3)
    return s


def pole():
    return P.wood_pole('c_pole', PAL)


def wires():
    return P.wires('c_wires', PAL)


def grass():
    return P.grass(PAL, 'c_grass')


def road():
    return P.road(PAL, 'c_road')


def marking():
    return P.marking(PAL, 'c_mark')
