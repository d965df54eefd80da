"""Chapter 0, VILLAGE: sunny day, green hills, red roofs, a windmill."""
import math
import random
from svgkit import Svg, mix, dark, light, f, smooth_path, periodic, hill_path, wrap_xs
import pieces as P
from pieces import U

PAL = {
    'sky': [(0, '#3F9BE0'), (0.55, '#7EC8F2'), (1, '#CFEFFF')],
    'asphalt': '#3B3F46', 'kerb': '#B9BEC6', 'edge_line': '#F4F4F4', 'marking': '#F4F4F4',
    'grass_top': '#7ACB4E', 'grass_bot': '#4E9A2F', 'flowers': ['#FFFFFF', '#FFD23F', '#FF7AA8'],
    'leaf': '#5DB33C', 'leaf_dark': '#3F8A2A', 'leaf_light': '#8ED65F', 'trunk': '#8A5A34',
    'wood': '#9C6B3F', 'insul': '#D8EEF0', 'insul_dark': '#6E7A72', 'wire': '#34363D',
    'wall': '#FBF5E6', 'roof': '#D9472B', 'frame': '#FFFFFF', 'shutter': '#3E8E5A',
}


def sky():
    return P.sky(PAL, 'v_sky', sun=(1560, 190, 80, '#FFE36E', '#FFF3B0'),
                 clouds=[(300, 210, 1.0, '#FFFFFF', '#D7ECFA'), (820, 120, 0.7, '#FFFFFF', '#D7ECFA'),
                         (1200, 330, 0.85, '#FFFFFF', '#D7ECFA'), (1750, 420, 0.6, '#FFFFFF', '#D7ECFA'),
                         (560, 470, 0.5, '#FFFFFF', '#DCEFFA')],
                 far_hills=[(640, 70, '#BCDDF0'), (720, 45, '#A9D3D9'), (790, 30, '#A2D2BE')])


def far():
    W, H = 2400, 600
    s = Svg(W, H, 'v_far')
    rng = random.Random(11)
    s.path(hill_path(W, H, 200, periodic(W, [(2, 55), (5, 25), (9, 10)], rng)), s.lin([(0, '#AEDCB4'), (1, '#9CD0A2')]))
    mid = periodic(W, [(3, 45), (4, 20), (11, 8)], rng)
    s.path(hill_path(W, H, 320, mid), s.lin([(0, '#93D06C'), (1, '#7DBE58')]))
    # tiny farms and trees on the middle hills
    for i in range(14):
        x = i * W / 14 + rng.uniform(-40, 40)
        y = 320 + mid(x) + 18
        for xx in wrap_xs(x, 30, W):
            if i % 3 == 0:
                s.rect(xx - 14, y - 16, 28, 16, '#F4EEDD')
                s.poly([(xx - 18, y - 15), (xx, y - 30), (xx + 18, y - 15)], '#CF6A55')
            else:
                s.circle(xx, y - 14, 13, '#6DAE4C')
                s.rect(xx - 2, y - 4, 4, 6, '#7E6A50')
    near = periodic(W, [(2, 30), (6, 14), (12, 5)], rng)
    s.path(hill_path(W, H, 440, near), s.lin([(0, '#7CC653'), (1, '#5FAE3C')]))
    # field strips following the near hills
    for k, (col, dy) in enumerate([('#A6D65E', 40), ('#C9DE6E', 70), ('#8CCB55', 100)]):
        pts_top = [(x, 440 + near(x) + dy) for x in range(0, W + 1, 40)]
        pts_bot = [(x, 440 + near(x) + dy + 18) for x in range(W, -1, -40)]
        pts_top[-1] = (W, pts_top[0][1])
        pts_bot[0] = (W, pts_top[0][1] + 18)
        pts_bot[-1] = (0, pts_top[0][1] + 18)
        s.path(smooth_path(pts_top, close=False) + ' L' + smooth_path(pts_bot, close=True)[1:], col, 'opacity="0.7"')
    for i in range(30):   # hedges
        x = i * W / 30 + rng.uniform(-20, 20)
        y = 440 + near(x) + 34
        for xx in wrap_xs(x, 40, W):
            for j in range(3):
                s.circle(xx + j * 14 - 14, y - 4, 11, '#55A03A')
    return s


def house0():   # white cottage, red roof
    W, H = 760, 620
    s = Svg(W, H, 'v_h0')
    x0, x1, eave = 70, 690, 300
    s.rect(x0 + 400, 110, 56, 130, '#B55A45')          # chimney
    s.rect(x0 + 394, 102, 68, 16, '#8E4535')
    s.rect(x0, eave, x1 - x0, H - eave, s.lin([(0, PAL['wall']), (1, '#E9DFC8')]))
    s.rect(x1 - 90, eave, 90, H - eave, '#D9CDB2', 'opacity="0.6"')
    s.rect(x0 - 6, H - 40, x1 - x0 + 12, 40, s.lin([(0, '#B7B0A3'), (1, '#8F887C')]))
    for k in range(7):
        s.rect(x0 - 6 + k * 91, H - 40, 3, 40, '#7E776C')
    P.gable_roof(s, x0, x1, eave + 8, 90, 44, PAL['roof'])
    P.window(s, 320, 150, 90, 90, '#FFFFFF', P.glass_grad(s), cross=True)
    P.window(s, 150, 380, 110, 120, PAL['frame'], P.glass_grad(s), shutters=PAL['shutter'])
    P.window(s, 520, 380, 110, 120, PAL['frame'], P.glass_grad(s), shutters=PAL['shutter'])
    P.door(s, 345, H - 40, 90, 190, '#A4663A', '#7B4A2A')
    for x in (150, 520):   # flower boxes
        s.rect(x - 10, 508, 130, 22, '#8A5A34', rx=4)
        for k in range(7):
            s.circle(x + k * 18, 504, 9, ['#FF5E7E', '#FFD23F', '#FFFFFF'][k % 3])
    return s


def house1():   # wooden two-storey house
    W, H = 820, 800
    s = Svg(W, H, 'v_h1')
    x0, x1, eave = 60, 760, 330
    wood = '#C98A4E'
    s.rect(x0 + 90, 130, 60, 140, '#9A4B3A')
    s.rect(x0, eave, x1 - x0, H - eave, s.lin([(0, light(wood, 0.1)), (1, dark(wood, 0.12))]))
    for y in range(eave + 28, H, 28):
        s.rect(x0, y, x1 - x0, 3, dark(wood, 0.25), 'opacity="0.6"')
    s.rect(x0, eave, 18, H - eave, dark(wood, 0.3))
    s.rect(x1 - 18, eave, 18, H - eave, dark(wood, 0.3))
    s.rect(x0, 545, x1 - x0, 16, dark(wood, 0.3))
    s.rect(x1 - 120, eave, 120, H - eave, dark(wood, 0.35), 'opacity="0.25"')
    P.gable_roof(s, x0, x1, eave + 8, 80, 50, '#C8402A')
    # gable window (round)
    s.circle(410, 230, 52, '#FFFFFF')
    s.circle(410, 230, 42, P.glass_grad(s))
    s.rect(407, 188, 6, 84, '#FFFFFF')
    s.rect(368, 227, 84, 6, '#FFFFFF')
    for x in (130, 340, 560):
        P.window(s, x, 385, 100, 120, '#F8F3E6', P.glass_grad(s), sill=True)
    for x in (130, 560):
        P.window(s, x, 610, 100, 110, '#F8F3E6', P.glass_grad(s))
    # porch
    s.rect(300, 600, 220, 14, dark(wood, 0.35))
    s.poly([(285, 606), (410, 560), (535, 606)], '#B9381F')
    P.door(s, 365, H - 10, 90, 175, '#3E8E5A', '#2E6B43', arch=False)
    s.rect(300, H - 10, 220, 10, '#8F887C')
    s.rect(x0 - 6, H - 10, x1 - x0 + 12, 10, '#7A5A3A')
    return s


def house2():   # tall half-timbered house
    W, H = 660, 900
    s = Svg(W, H, 'v_h2')
    x0, x1, eave = 60, 600, 360
    beam = '#6B4226'
    s.rect(x0, eave, x1 - x0, H - eave, s.lin([(0, PAL['wall']), (1, '#EADFC6')]))
    s.rect(x0 - 10, 610, x1 - x0 + 20, 20, beam)      # jetty beam
    for x in range(x0, x1 + 1, 135):
        s.rect(x - 8, eave, 16, H - eave - 40, beam)
    s.rect(x0, eave + 4, x1 - x0, 14, beam)
    for k in range(4):   # braces
        xa = x0 + k * 135
        s.line(xa + 8, 600, xa + 127, eave + 20, beam, 12)
    P.gable_roof(s, x0 - 10, x1 + 10, eave + 8, 40, 40, '#D44A2E')
    s.rect(x0 + 40, 80, 40, 140, '#B55A45')
    P.window(s, 285, 170, 90, 110, '#FFFFFF', P.glass_grad(s))
    for x in (120, 390):
        P.window(s, x + 30, 430, 90, 110, '#FFFFFF', P.glass_grad(s), shutters='#C8402A')
    P.window(s, 110, 680, 120, 110, '#FFFFFF', P.glass_grad(s))
    P.door(s, 390, H - 40, 100, 190, '#8A5A34', beam)
    s.rect(x0 - 6, H - 40, x1 - x0 + 12, 40, s.lin([(0, '#B7B0A3'), (1, '#8F887C')]))
    return s


def house3():   # village church
    W, H = 860, 1150
    s = Svg(W, H, 'v_h3')
    # tower
    tx0, tx1 = 80, 300
    s.rect(tx0, 330, tx1 - tx0, H - 330, s.lin([(0, '#FFFDF6'), (1, '#E8DEC9')]))
    s.rect(tx1 - 50, 330, 50, H - 330, '#D8CDB4', 'opacity="0.7"')
    s.poly([(tx0 - 20, 340), (190, 20), (tx1 + 20, 340)], s.lin([(0, '#E0553A'), (1, '#B53A24')]))
    s.poly([(190, 20), (tx1 + 20, 340), (230, 340)], '#9E3220', 'opacity="0.4"')
    s.rect(186, 0, 8, 40, '#FFD23F')
    s.rect(176, 10, 28, 7, '#FFD23F')
    s.circle(190, 430, 52, '#FFFFFF')
    s.circle(190, 430, 44, '#2A3560')
    s.line(190, 430, 190, 398, '#FFD23F', 6)
    s.line(190, 430, 214, 440, '#FFD23F', 6)
    P.window(s, 160, 540, 60, 110, '#FFFFFF', P.glass_grad(s, '#9FD3F5', '#3D6FA5'), cross=False, arch=True)
    # nave
    x0, x1, eave = 300, 810, 620
    s.rect(x0, eave, x1 - x0, H - eave, s.lin([(0, '#FFFBEF'), (1, '#E6DBC4')]))
    P.gable_roof(s, x0, x1, eave + 8, 430, 30, '#D44A2E')
    for x in (360, 520, 680):
        P.window(s, x, 720, 70, 190, '#FFFFFF', P.glass_grad(s, '#B8E1FF', '#4A7DB5'), cross=False, arch=True)
    P.door(s, 140, H - 30, 100, 210, '#8A5A34', '#6B4226')
    s.rect(tx0 - 10, H - 30, x1 - tx0 + 20, 30, s.lin([(0, '#B7B0A3'), (1, '#8F887C')]))
    return s


def mill():
    tower = Svg(500, 900, 'v_mt')
    W, H = 500, 900
    hub = (250, 150)
    tower.path('M90 %d L160 220 L340 220 L410 %d Z' % (H, H), tower.lin([(0, '#FFFDF5'), (1, '#E4D8BE')], 0, 0, 1, 0))
    tower.path('M320 220 L340 220 L410 %d L360 %d Z' % (H, H), '#D2C4A6', 'opacity="0.8"')
    for y in range(300, H, 110):
        hw = 90 + (y - 220) / (H - 220) * 70
        tower.rect(250 - hw + 4, y, 2 * hw - 8, 6, '#D9CCB0', 'opacity="0.6"')
    tower.rect(140, 500, 220, 18, '#8A5A34')          # gallery
    for x in range(150, 360, 30):
        tower.rect(x, 470, 6, 34, '#8A5A34')
    tower.rect(140, 466, 220, 8, '#8A5A34')
    tower.path('M130 235 C130 120 370 120 370 235 Z', tower.lin([(0, '#A96A3D'), (1, '#6E4124')]))
    tower.rect(120, 226, 260, 20, '#5E3820', rx=6)
    P.window(tower, 220, 330, 60, 80, '#FFFFFF', P.glass_grad(tower), cross=True, sill=False)
    P.window(tower, 225, 600, 50, 70, '#FFFFFF', P.glass_grad(tower), cross=True, sill=False)
    P.door(tower, 205, H, 90, 150, '#8A5A34', '#6B4226')
    tower.circle(hub[0], hub[1], 28, '#5E3820')
    R = 440
    rotor = Svg(900, 900, 'v_mr')
    c = 450
    for k in range(4):
        def sail():
            wood = '#8A5A34'
            rotor.rect(c - 9, c - R, 18, R, rotor.lin([(0, '#A77448'), (1, '#6B4226')], 0, 0, 1, 0))
            rotor.rect(c + 10, c - R + 10, 90, R - 90, '#F8F1DF', 'opacity="0.95"')
            rotor.rect(c + 10, c - R + 10, 90, R - 90, 'none', 'stroke="%s" stroke-width="6"' % wood)
            for y in range(c - R + 10, c - 80, 44):
                rotor.rect(c + 10, y, 90, 5, wood)
            rotor.rect(c + 52, c - R + 10, 5, R - 90, wood)
            rotor.rect(c - 40, c - R + 10, 30, R - 90, '#EDE2C8', 'opacity="0.9"')
            rotor.rect(c - 40, c - R + 10, 30, R - 90, 'none', 'stroke="%s" stroke-width="5"' % wood)
        rotor.group('rotate(%d %d %d)' % (k * 90 + 12, c, c), sail)
    rotor.circle(c, c, 44, '#6B4226')
    rotor.circle(c, c, 30, '#8A5A34')
    rotor.circle(c, c, 12, '#3E2514')
    return tower, rotor, hub


def object0():
    s = Svg(380, 480, 'v_o0')
    P.round_tree(s, 190, 478, 165, 150, PAL, random.Random(3))
    return s


def object1():
    s = Svg(240, 140, 'v_o1')
    P.bush(s, 120, 138, 220, 130, PAL, random.Random(4), flowers=['#FF5E7E', '#FFFFFF', '#FFD23F'])
    return s


def object2():   # round hay bale
    s = Svg(200, 160, 'v_o2')
    hay = '#E9C25A'
    s.ellipse(100, 154, 92, 8, '#3F7A25', 'opacity="0.5"')
    s.rect(40, 12, 100, 142, s.lin([(0, light(hay, 0.2)), (1, dark(hay, 0.2))]), rx=20)
    for y in range(30, 150, 22):
        s.rect(46, y, 90, 3, dark(hay, 0.25), 'opacity="0.6"')
    s.ellipse(138, 83, 52, 71, dark(hay, 0.12))
    s.ellipse(138, 83, 46, 65, s.rad([(0, light(hay, 0.15)), (1, dark(hay, 0.05))]))
    d = []
    for k in range(4):
        r = 12 + k * 12
        d.append('M%s 83 A%s %s 0 1 1 %s 82' % (f(138 + r * 0.7), f(r * 0.7), f(r), f(138 + r * 0.7 - 1)))
    s.add('<path d="%s" fill="none" stroke="%s" stroke-width="4" opacity="0.6"/>' % (' '.join(d), dark(hay, 0.3)))
    return s


def object3():
    s = Svg(160, 520, 'v_o3')
    P.poplar(s, 80, 518, 150, 510, PAL)
    return s


def fence():   # wooden picket fence
    W, H = 800, 150
    s = Svg(W, H, 'v_fence')
    wood = '#B77B45'
    rail = s.lin([(0, light(wood, 0.1)), (1, dark(wood, 0.2))])
    s.rect(0, 45, W, 16, rail)
    s.rect(0, 100, W, 16, rail)
    for i in range(16):
        x = i * 50 + 12
        s.path('M%d %d L%d 22 L%d 8 L%d 22 L%d %d Z' % (x, H, x, x + 13, x + 26, x + 26, H),
               s.lin([(0, light(wood, 0.22)), (1, dark(wood, 0.15))], 0, 0, 1, 0))
        s.rect(x + 19, 22, 7, H - 22, dark(wood, 0.2), 'opacity="0.5"')
        s.circle(x + 13, 53, 2.5, '#5E3820')
        s.circle(x + 13, 108, 2.5, '#5E3820')
    return s


def lamp():   # old iron lamp post
    W, H = 100, 700
    s = Svg(W, H, 'v_lamp')
    iron = '#2F4A3A'
    ig = s.lin([(0, light(iron, 0.25)), (1, dark(iron, 0.3))], 0, 0, 1, 0)
    s.path('M22 %d L30 %d L40 610 L44 150 L56 150 L60 610 L70 %d L78 %d Z' % (H, H - 40, H - 40, H), ig)
    s.rect(34, 600, 32, 14, iron, rx=4)
    s.rect(38, 260, 24, 10, iron, rx=3)
    s.rect(30, 140, 40, 14, iron, rx=4)
    s.path('M24 140 L18 60 L82 60 L76 140 Z', iron)
    s.path('M29 134 L24 68 L76 68 L71 134 Z', s.lin([(0, '#FFF3B0'), (1, '#FFC94A')]))
    s.rect(47, 68, 6, 66, iron)
    s.path('M10 62 L50 22 L90 62 Z', iron)
    s.circle(50, 18, 8, iron)
    s.circle(50, 100, 60, s.rad([(0, '#FFF3B0', 0.35), (1, '#FFF3B0', 0)]))
    return s


def pole():
    return P.wood_pole('v_pole', PAL)


def wires():
    return P.wires('v_wires', PAL)


def grass():
    return P.grass(PAL, 'v_grass')


def road():
    return P.road(PAL, 'v_road')


def marking():
    return P.marking(PAL, 'v_mark')
