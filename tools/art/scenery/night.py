"""Chapter 4, NIGHT CITY: stars, moon, towers of lit windows and neon."""
import math
import random
from svgkit import Svg, mix, dark, light, f, smooth_path, periodic, hill_path, wrap_xs
import pieces as P
import town as T
from pieces import U

WIN = '#FFD46B'
PAL = {
    'sky': [(0, '#0B1030'), (0.6, '#1D2558'), (0.85, '#27306B'), (1, '#4A3F86')],
    'asphalt': '#26283A', 'kerb': '#6E7390', 'edge_line': '#DADFF0', 'marking': '#E8ECF8',
    'leaf': '#2E5E5A', 'leaf_dark': '#1E3E44', 'leaf_light': '#3E7A70', 'trunk': '#3A3040',
    'steel': '#3A4260', 'rim': '#5A64A0', 'spoke': '#7A84C0', 'base': '#2A3050', 'booth': '#FF5EA8',
    'booth_roof': '#6E3AA8', 'pods': ['#FF5EA8', '#3FE0F5', '#FFD46B', '#9E7CFF'],
}
NEON = ['#FF4FB0', '#38E8FF', '#FFE14F', '#8F6BFF', '#4FFF9A']
LAYOUT = {'lamp': -15.75}


def lit(p=0.6, cols=(WIN, '#FFE9A8', '#FFC24F', '#BFE4FF')):
    def pick(rng):
        return rng.choice(cols) if rng.random() < p else '#1B2440'
    return pick


def sky():
    return P.sky(PAL, 'n_sky', stars=170, moon=(1500, 210, 70, '#FFF1C8', '#0B1030'),
                 far_hills=None, haze=(700, '#6A4FA0'))


def far():
    W, H = 2400, 600
    s = Svg(W, H, 'n_far')
    rng = random.Random(51)
    T.skyline(s, W, 600, 220, 540, '#2A3366', rng, win='#FFD46B', win_op=0.35, wmin=70, wmax=160)
    T.skyline(s, W, 600, 110, 330, '#1E2550', rng, win='#FFD46B', win_op=0.55, wmin=90, wmax=200, spires=False)
    for i in range(16):   # red aviation lights
        x = rng.uniform(0, W)
        s.circle(x, rng.uniform(120, 300), 4, '#FF4A4A', 'opacity="0.8"')
    return s


def tower(prefix, W, H, x0, x1, wall, floors, cols, seed, crown, signs, reserve=80):
    s = Svg(W, H, prefix)
    rng = random.Random(seed)
    w = x1 - x0
    fh = (H - reserve) / (floors + 1.2)
    top = H - fh * (floors + 1.2)
    s.rect(x0, top, w, H - top, s.lin([(0, light(wall, 0.08)), (1, dark(wall, 0.2))], 0, 0, 1, 0))
    s.rect(x1 - w * 0.18, top, w * 0.18, H - top, '#000000', 'opacity="0.22"')
    pick = lit(0.62)
    cw = w / cols
    for k in range(floors):
        y = top + 20 + k * fh
        for c in range(cols):
            col = pick(rng)
            s.rect(x0 + c * cw + cw * 0.2, y, cw * 0.6, fh * 0.55, col)
            if col != '#1B2440':
                s.rect(x0 + c * cw + cw * 0.2, y, cw * 0.6, fh * 0.12, light(col, 0.4))
    # lobby
    s.rect(x0, H - fh * 1.2, w, fh * 1.2, dark(wall, 0.35))
    s.rect(x0 + w * 0.1, H - fh, w * 0.8, fh, s.lin([(0, '#FFE9A8'), (1, '#FFB84F')]))
    for k in range(1, 5):
        s.rect(x0 + w * 0.1 + w * 0.8 * k / 5 - 3, H - fh, 6, fh, dark(wall, 0.35))
    crown(s, x0, x1, top)
    signs(s, x0, x1, top, fh)
    return s


def crown_flat(s, x0, x1, top):
    s.rect(x0 - 10, top - 20, x1 - x0 + 20, 24, '#1E2550')
    s.rect((x0 + x1) / 2 - 4, top - 140, 8, 120, '#1E2550')
    s.circle((x0 + x1) / 2, top - 144, 8, '#FF4A4A')
    s.circle((x0 + x1) / 2, top - 144, 26, s.rad([(0, '#FF4A4A', 0.5), (1, '#FF4A4A', 0)]))


def crown_step(s, x0, x1, top):
    w = x1 - x0
    s.rect(x0 + w * 0.12, top - 60, w * 0.76, 62, '#2E3A70')
    s.rect(x0 + w * 0.28, top - 120, w * 0.44, 62, '#2E3A70')
    P.neon(s, 'M%s %s L%s %s' % (f(x0 + w * 0.14), f(top - 56), f(x0 + w * 0.86), f(top - 56)), NEON[1], 6, glow=True)


def crown_spire(s, x0, x1, top):
    w = x1 - x0
    s.poly([(x0, top + 2), ((x0 + x1) / 2, top - w * 0.55), (x1, top + 2)], '#2E3A70')
    s.poly([((x0 + x1) / 2, top - w * 0.55), (x1, top + 2), ((x0 + x1) / 2 + w * 0.1, top + 2)], '#000000', 'opacity="0.25"')
    P.neon(s, 'M%s %s L%s %s L%s %s' % (f(x0 + 10), f(top - 4), f((x0 + x1) / 2), f(top - w * 0.53), f(x1 - 10), f(top - 4)), NEON[0], 6)


def crown_dome(s, x0, x1, top):
    w = x1 - x0
    s.path('M%s %s A%s %s 0 0 1 %s %s Z' % (f(x0 + w * 0.1), f(top), f(w * 0.4), f(w * 0.3), f(x1 - w * 0.1), f(top)), '#2E3A70')
    s.rect((x0 + x1) / 2 - 3, top - w * 0.3 - 70, 6, 72, '#2E3A70')
    P.neon(s, 'M%s %s A%s %s 0 0 1 %s %s' % (f(x0 + w * 0.12), f(top - 4), f(w * 0.38), f(w * 0.28), f(x1 - w * 0.12), f(top - 4)), NEON[2], 6)


def house0():
    def signs(s, x0, x1, top, fh):
        cx = (x0 + x1) / 2
        s.rect(cx - 120, top + fh * 3.1, 240, 170, '#120E28', rx=16)
        P.neon(s, P.heart_d(cx, top + fh * 3.1 + 90, 55), NEON[0], 9)
        P.neon(s, 'M%s %s L%s %s' % (f(cx - 100), f(top + fh * 3.1 + 150), f(cx + 100), f(top + fh * 3.1 + 150)), NEON[1], 6, glow=False)
    return tower('n_h0', 760, 1200, 80, 680, '#2C3568', 14, 5, 1, crown_flat, signs, reserve=185)


def house1():
    def signs(s, x0, x1, top, fh):   # a vertical bar sign on the side
        x = x0 + 30
        s.rect(x - 30, top + fh * 2, 60, fh * 5, '#120E28', rx=12)
        for k in range(5):
            P.neon(s, P.star_d(x, top + fh * (2.5 + k), 20), NEON[(k + 2) % 5], 5)
    return tower('n_h1', 640, 1180, 60, 580, '#35306A', 13, 4, 2, crown_spire, signs, reserve=300)


def house2():
    def signs(s, x0, x1, top, fh):
        y = top + fh * 4
        s.rect(x0 + 40, y, x1 - x0 - 80, 120, '#120E28', rx=14)
        d = []
        for k in range(6):   # music-bar shapes
            x = x0 + 90 + k * (x1 - x0 - 180) / 5
            hgt = [40, 70, 55, 85, 45, 65][k]
            d.append('M%s %s L%s %s' % (f(x), f(y + 95), f(x), f(y + 95 - hgt)))
        P.neon(s, ' '.join(d), NEON[4], 12)
        P.neon(s, 'M%s %s L%s %s' % (f(x0 + 60), f(y + 20), f(x1 - 60), f(y + 20)), NEON[3], 5, glow=False)
    return tower('n_h2', 900, 1000, 60, 840, '#263060', 10, 6, 3, crown_step, signs, reserve=135)


def house3():
    def signs(s, x0, x1, top, fh):
        cx, cy = (x0 + x1) / 2, top + fh * 5
        s.circle(cx, cy, 110, '#120E28')
        P.neon(s, 'M%s %s A95 95 0 1 1 %s %s' % (f(cx - 1), f(cy - 95), f(cx), f(cy - 95)), NEON[1], 8)
        P.neon(s, 'M%s %s L%s %s L%s %s M%s %s L%s %s' % (f(cx - 50), f(cy), f(cx + 40), f(cy), f(cx + 10), f(cy - 30), f(cx + 40), f(cy), f(cx + 10), f(cy + 30)), NEON[2], 9)
    return tower('n_h3', 700, 1150, 70, 630, '#2A2F5E', 13, 4, 4, crown_dome, signs, reserve=250)


def mill():
    return P.ferris('n_ferris', PAL, lit=True)


def object0():   # neon sign on a post
    W, H = 220, 330
    s = Svg(W, H, 'n_o0')
    s.rect(102, 150, 16, H - 150, '#3A4260')
    s.rect(20, 20, 180, 140, '#120E28', rx=18)
    P.neon(s, 'M40 40 L180 40 L180 140 L40 140 Z', NEON[3], 6)
    P.neon(s, P.star_d(110, 92, 38), NEON[2], 7)
    return s


def object1():   # fire hydrant
    W, H = 100, 130
    s = Svg(W, H, 'n_o1')
    s.rect(26, 30, 48, 90, s.lin([(0, '#E8402A'), (1, '#8E2418')], 0, 0, 1, 0), rx=8)
    s.path('M22 34 A28 22 0 0 1 78 34 Z', '#C9301F')
    s.rect(10, 56, 80, 18, '#B0281A', rx=8)
    s.rect(18, 118, 64, 12, '#6E1A12', rx=3)
    s.rect(34, 40, 6, 70, '#FF8A70', 'opacity="0.5"')
    return s


def object2():   # bench under a lamp glow
    W, H = 260, 130
    s = Svg(W, H, 'n_o2')
    s.ellipse(130, 124, 120, 8, '#FFD46B', 'opacity="0.15"')
    s.rect(20, 22, 220, 16, '#5A4A6A', rx=4)
    s.rect(20, 44, 220, 16, '#5A4A6A', rx=4)
    s.rect(10, 72, 240, 14, '#6E5A80', rx=4)
    for x in (36, 214):
        s.path('M%d 20 L%d 86 L%d %d L%d %d L%d 86 L%d 20 Z' % (x - 6, x - 6, x - 20, H, x - 10, H, x + 6, x + 6), '#1B2030')
    return s


def object3():   # lit news kiosk
    W, H = 300, 320
    s = Svg(W, H, 'n_o3')
    s.rect(20, 70, 260, 250, '#2E3A70', rx=6)
    s.rect(40, 100, 220, 130, s.lin([(0, '#FFF0C4'), (1, '#FFC24F')]))
    for x in (60, 120, 180):
        s.rect(x, 120, 44, 60, ['#FF5EA8', '#3FA9F5', '#6DBE45'][x // 60 - 1])
    s.rect(40, 240, 220, 60, '#1E2550')
    s.path('M0 80 L20 30 L280 30 L300 80 Z', '#FF4FB0')
    P.neon(s, 'M30 56 L270 56', NEON[1], 6)
    return s


def fence():   # railing with a glowing handrail strip
    W, H = 800, 150
    s = Svg(W, H, 'n_fence')
    st = '#4A5280'
    s.rect(0, 126, W, 24, '#2A3050')
    s.rect(0, 34, W, 12, s.lin([(0, light(st, 0.3)), (1, st)]))
    s.rect(0, 36, W, 4, '#38E8FF', 'opacity="0.8"')
    s.rect(0, 30, W, 16, '#38E8FF', 'opacity="0.15"')
    s.rect(0, 90, W, 8, st)
    for x in range(25, W, 50):
        s.rect(x - 3, 46, 6, 80, st)
    for x in (100, 500):
        s.rect(x - 10, 26, 20, 100, light(st, 0.15), rx=3)
    return s


def lamp():   # glowing street lamp with a light cone
    W, H = 300, 700
    s = Svg(W, H, 'n_lamp')
    s.path('M150 110 L30 %d L270 %d Z' % (H - 10, H - 10), s.lin([(0, '#FFE7A0', 0.35), (1, '#FFE7A0', 0.04)]))
    s.ellipse(150, H - 10, 120, 14, '#FFE7A0', 'opacity="0.25"')
    st = '#3A4260'
    s.path('M142 %d L145 100 L155 100 L158 %d Z' % (H, H), s.lin([(0, light(st, 0.3)), (1, dark(st, 0.3))], 0, 0, 1, 0))
    s.rect(136, H - 50, 28, 50, dark(st, 0.2), rx=4)
    s.path('M118 100 L182 100 L170 78 L130 78 Z', st)
    s.ellipse(150, 104, 30, 8, '#FFF6D0')
    s.circle(150, 104, 90, s.rad([(0, '#FFE7A0', 0.6), (0.3, '#FFE7A0', 0.25), (1, '#FFE7A0', 0)]))
    return s


def pole():   # tall mast with two floodlights
    W, H = 150, 900
    s = Svg(W, H, 'n_pole')
    st = '#3A4260'
    s.path('M68 %d L71 50 L79 50 L82 %d Z' % (H, H), s.lin([(0, light(st, 0.3)), (1, dark(st, 0.3))], 0, 0, 1, 0))
    s.rect(20, 44, 110, 10, st, rx=3)
    for x in (30, 120):
        s.rect(x - 16, 54, 32, 16, '#2A3050', rx=3)
        s.ellipse(x, 72, 14, 5, '#FFF6D0')
        s.circle(x, 74, 40, s.rad([(0, '#FFE7A0', 0.5), (1, '#FFE7A0', 0)]))
    s.rect(56, 420, 38, 260, '#120E28', rx=8)   # vertical neon banner
    P.neon(s, 'M75 450 L75 650', NEON[0], 8)
    P.neon(s, P.star_d(75, 450, 14), NEON[2], 4, glow=False)
    s.rect(60, H - 50, 30, 50, dark(st, 0.2), rx=4)
    return s


def grass():   # night sidewalk with lamp reflections
    W, H = 1000, 120
    s = Svg(W, H, 'n_walk')
    slab = '#4A4F6E'
    s.rect(0, 0, W, H, s.lin([(0, dark(slab, 0.25)), (0.12, slab), (1, dark(slab, 0.25))]))
    s.rect(0, 0, W, 8, '#1B2040')
    s.rect(0, 60, W, 2, dark(slab, 0.35))
    for x in range(0, W, 100):
        s.rect(x, 8, 2, 52, dark(slab, 0.35))
        s.rect(x + 50, 62, 2, 58, dark(slab, 0.35))
    s.ellipse(500, 60, 260, 40, '#FFD46B', 'opacity="0.07"')
    return s


def road():
    return P.road(PAL, 'n_road')


def marking():
    return P.marking(PAL, 'n_mark')
