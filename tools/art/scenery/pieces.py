"""Scenery pieces shared by the chapters, drawn from a palette dict."""
import math
import random
from svgkit import Svg, mix, dark, light, f, smooth_path, pts_path, periodic, hill_path, wrap_xs, cloud

U = 100  # SVG px per world unit


# ---------------------------------------------------------------- road
def road(p, prefix):
    W, H = 10 * U, 4 * U
    s = Svg(W, H, prefix)
    s.rect(0, 20, W, H - 20, s.lin([(0, light(p['asphalt'], 0.08)), (0.25, p['asphalt']), (1, dark(p['asphalt'], 0.22))]))
    rng = random.Random(prefix)
    for _ in range(140):
        x, y = rng.uniform(0, W), rng.uniform(50, H - 6)
        r = rng.uniform(1.5, 4)
        c = light(p['asphalt'], 0.18) if rng.random() < 0.5 else dark(p['asphalt'], 0.25)
        for xx in wrap_xs(x, r, W):
            s.circle(xx, y, r, c, 'opacity="0.55"')
    # tar seams, running whole width so the tile stays seamless
    s.rect(0, 200, W, 3, dark(p['asphalt'], 0.12), 'opacity="0.6"')
    s.rect(0, 36, W, 10, p['edge_line'], 'opacity="0.92"')
    s.rect(0, 0, W, 20, s.lin([(0, light(p['kerb'], 0.25)), (1, p['kerb'])]))
    for i in range(5):  # kerb stones, 2 units each
        s.rect(i * 200, 0, 3, 20, dark(p['kerb'], 0.25))
    s.rect(0, 16, W, 4, dark(p['kerb'], 0.4))
    s.rect(0, 20, W, 6, dark(p['asphalt'], 0.35), 'opacity="0.7"')
    return s


def marking(p, prefix):
    s = Svg(300, 25, prefix)
    s.rect(0, 0, 300, 25, p['marking'], rx=5)
    s.rect(4, 17, 292, 6, dark(p['marking'], 0.12), rx=3)
    return s


# ---------------------------------------------------------------- grass verge
def grass(p, prefix, flowers=True, dry=False):
    W, H = 10 * U, 120
    s = Svg(W, H, prefix)
    g1, g2 = p['grass_top'], p['grass_bot']
    rng = random.Random(prefix + 'g')
    # back row of blades, darker
    for row, (col, y0, hmin, hmax, step) in enumerate([(dark(g1, 0.12), 44, 22, 38, 20), (g1, 52, 16, 30, 25)]):
        d = []
        n = W // step
        for i in range(n):
            x = i * step + (step / 2 if row else 0)
            h = rng.uniform(hmin, hmax)
            lean = rng.uniform(-8, 8)
            for xx in wrap_xs(x, step * 0.8, W):
                d.append('M%s %d L%s %s L%s %d Z' % (f(xx - step * 0.55), y0 + 4, f(xx + lean), f(y0 - h), f(xx + step * 0.55), y0 + 4))
        s.path(' '.join(d), col)
    s.rect(0, 48, W, H - 48, s.lin([(0, g1), (1, g2)]))
    # darker clumps along the strip, periodic
    fn = periodic(W, [(3, 5), (7, 3), (13, 2)], rng)
    pts = [(x, 78 + fn(x)) for x in range(0, W + 1, 25)]
    pts[-1] = (W, pts[0][1])
    s.path(smooth_path(pts, close=False) + ' L%d %d L0 %d Z' % (W, H, H), dark(g2, 0.1), 'opacity="0.55"')
    for _ in range(90):
        x, y = rng.uniform(0, W), rng.uniform(56, H - 4)
        for xx in wrap_xs(x, 6, W):
            s.path('M%s %s l-4 8 l8 0 Z' % (f(xx), f(y)), light(g1, 0.15) if rng.random() < 0.5 else dark(g2, 0.15), 'opacity="0.7"')
    if flowers:
        cols = p.get('flowers', ['#FFFFFF', '#FFD23F'])
        for _ in range(26):
            x, y = rng.uniform(0, W), rng.uniform(38, 70)
            c = rng.choice(cols)
            for xx in wrap_xs(x, 6, W):
                s.circle(xx, y, 4.5, c)
                s.circle(xx, y, 1.8, '#FFD23F' if c != '#FFD23F' else '#FF8A00')
    return s


# ---------------------------------------------------------------- sky
def sky(p, prefix, sun=None, clouds=(), stars=0, moon=None, haze=None, far_hills=None):
    W, H = 1920, 1080
    s = Svg(W, H, prefix)
    s.rect(0, 0, W, H, s.lin(p['sky']))
    rng = random.Random(prefix)
    if stars:
        for _ in range(stars):
            x, y = rng.uniform(0, W), rng.uniform(0, 760) ** 1.0
            r = rng.choice([1.2, 1.5, 2, 2.5, 3])
            op = rng.uniform(0.4, 1.0) * (1 - y / 1000)
            s.circle(x, y, r, '#FFFFFF' if rng.random() < 0.8 else '#FFE9A8', 'opacity="%.2f"' % op)
        for _ in range(12):
            x, y = rng.uniform(40, W - 40), rng.uniform(30, 520)
            s.path('M%s %s l4 -14 l4 14 l14 4 l-14 4 l-4 14 l-4 -14 l-14 -4 Z' % (f(x - 4), f(y - 4)), '#FFF4CC', 'opacity="0.85"')
    if sun:
        x, y, r, core, glow = sun
        s.circle(x, y, r * 4.2, s.rad([(0, glow, 0.55), (0.35, glow, 0.22), (1, glow, 0)]))
        s.circle(x, y, r * 1.5, s.rad([(0.6, light(core, 0.4), 0.6), (1, light(core, 0.4), 0)]))
        s.circle(x, y, r, s.rad([(0, light(core, 0.5)), (1, core)]))
    if moon:
        x, y, r, col, skyc = moon
        s.circle(x, y, r * 4, s.rad([(0, col, 0.35), (0.4, col, 0.12), (1, col, 0)]))
        s.circle(x, y, r, s.rad([(0, light(col, 0.5)), (1, col)], cx=0.4, cy=0.4, r=0.7))
        for dx, dy, rr in [(-0.3, -0.2, 0.18), (0.25, 0.3, 0.12), (0.35, -0.35, 0.08), (-0.1, 0.45, 0.09)]:
            s.circle(x + dx * r, y + dy * r, rr * r, dark(col, 0.1), 'opacity="0.5"')
    if haze:
        y0, col = haze
        s.rect(0, y0, W, H - y0, s.lin([(0, col, 0), (0.5, col, 0.5), (1, col, 0.8)]))
    if far_hills:
        for base, amp, col in far_hills:
            fn = periodic(W, [(1, amp), (3, amp * 0.5), (7, amp * 0.2)], rng)
            s.path(hill_path(W, H, base, fn, step=60), col)
    for c in clouds:
        cx, cy, sc, top, shade = c
        cloud(s, cx, cy, sc, top, shade, rng=rng)
    return s


# ---------------------------------------------------------------- trees
def round_tree(s, cx, base, crown_r, trunk_h, p, rng, squat=1.0):
    tw = crown_r * 0.22
    s.path('M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z' % (
        f(cx - tw), f(base), f(cx - tw * 0.6), f(base - trunk_h), f(cx), f(base - trunk_h - tw), f(cx + tw * 0.6), f(base - trunk_h),
        f(cx + tw), f(base), f(cx), f(base + 4), f(cx - tw), f(base)), s.lin([(0, p['trunk']), (1, dark(p['trunk'], 0.25))], 0, 0, 1, 0))
    cy = base - trunk_h - crown_r * 0.75 * squat
    puffs = []
    for i in range(8):
        a = i / 8 * 2 * math.pi + rng.uniform(-0.2, 0.2)
        rr = crown_r * rng.uniform(0.45, 0.6)
        puffs.append((cx + math.cos(a) * crown_r * 0.55, cy + math.sin(a) * crown_r * 0.5 * squat, rr))
    puffs.append((cx, cy, crown_r * 0.7))
    for x, y, r in puffs:
        s.circle(x + crown_r * 0.06, y + crown_r * 0.08, r, p['leaf_dark'])
    for x, y, r in puffs:
        if y < cy + crown_r * 0.3:
            s.circle(x - crown_r * 0.03, y - crown_r * 0.04, r * 0.9, p['leaf'])
    s.circle(cx - crown_r * 0.05, cy - crown_r * 0.05, crown_r * 0.62, p['leaf'])
    for x, y, r in puffs[:8]:
        if x < cx and y < cy:
            s.circle(x - r * 0.15, y - r * 0.2, r * 0.45, p['leaf_light'])
    s.circle(cx - crown_r * 0.25, cy - crown_r * 0.35, crown_r * 0.25, p['leaf_light'])


def poplar(s, cx, base, w, h, p):
    s.rect(cx - w * 0.07, base - h * 0.22, w * 0.14, h * 0.22, p['trunk'])
    top = base - h
    d = 'M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        f(cx), f(top), f(cx + w * 0.62), f(top + h * 0.25), f(cx + w * 0.55), f(base - h * 0.2), f(cx), f(base - h * 0.12),
        f(cx - w * 0.55), f(base - h * 0.2), f(cx - w * 0.62), f(top + h * 0.25), f(cx), f(top))
    s.path(d, p['leaf_dark'])
    d2 = 'M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        f(cx - w * 0.02), f(top + 6), f(cx + w * 0.22), f(top + h * 0.25), f(cx + w * 0.18), f(base - h * 0.25), f(cx - w * 0.05), f(base - h * 0.16),
        f(cx - w * 0.48), f(base - h * 0.24), f(cx - w * 0.52), f(top + h * 0.25), f(cx - w * 0.02), f(top + 6))
    s.path(d2, p['leaf'])
    s.ellipse(cx - w * 0.2, top + h * 0.35, w * 0.1, h * 0.18, p['leaf_light'])


def bush(s, cx, base, w, h, p, rng, flowers=None):
    puffs = [(-0.32, -0.35, 0.33), (0.0, -0.55, 0.42), (0.3, -0.4, 0.36), (-0.1, -0.3, 0.4), (0.15, -0.25, 0.38)]
    for dx, dy, r in puffs:
        s.circle(cx + dx * w, base + dy * h, r * h, p['leaf_dark'])
    s.rect(cx - w * 0.45, base - h * 0.3, w * 0.9, h * 0.3, p['leaf_dark'])
    for dx, dy, r in puffs[:3]:
        s.circle(cx + dx * w - 4, base + dy * h - 6, r * h * 0.8, p['leaf'])
    s.circle(cx - w * 0.12, base - h * 0.72, h * 0.16, p['leaf_light'])
    if flowers:
        for _ in range(9):
            x = cx + rng.uniform(-0.4, 0.4) * w
            y = base - rng.uniform(0.25, 0.85) * h
            s.circle(x, y, 5.5, rng.choice(flowers))
            s.circle(x, y, 2, '#FFF3B0')
    s.ellipse(cx, base - 2, w * 0.48, 5, dark(p['leaf_dark'], 0.3), 'opacity="0.6"')


# ---------------------------------------------------------------- windows and doors
def window(s, x, y, w, h, frame, glass, shutters=None, cross=True, sill=True, lit=None, arch=False):
    if shutters:
        s.rect(x - w * 0.42, y, w * 0.38, h, shutters)
        s.rect(x + w * 1.04, y, w * 0.38, h, shutters)
        for sx in (x - w * 0.42, x + w * 1.04):
            for k in range(1, 5):
                s.rect(sx + 3, y + h * k / 5, w * 0.38 - 6, 2, dark(shutters, 0.2))
    if arch:
        d = 'M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z' % (f(x - 5), f(y + h + 5), f(x - 5), f(y + w / 2), f(w / 2 + 5), f(w / 2 + 5), f(x + w + 5), f(y + w / 2), f(x + w + 5), f(y + h + 5))
        s.path(d, frame)
        d = 'M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z' % (f(x), f(y + h), f(x), f(y + w / 2), f(w / 2), f(w / 2), f(x + w), f(y + w / 2), f(x + w), f(y + h))
        s.path(d, lit or glass)
    else:
        s.rect(x - 5, y - 5, w + 10, h + 10, frame)
        s.rect(x, y, w, h, lit or glass)
    if not lit:
        s.path('M%s %s l%s 0 l%s %s l0 %s Z' % (f(x + w * 0.15), f(y + h), f(w * 0.3), f(w * 0.55), f(-h * 0.7), f(h * 0.7 - h)), '#FFFFFF', 'opacity="0.25"')
    if cross:
        s.rect(x + w / 2 - 2.5, y, 5, h, frame)
        s.rect(x, y + h * 0.45, w, 5, frame)
    if sill:
        s.rect(x - 9, y + h + 3, w + 18, 8, dark(frame, 0.12), rx=2)


def glass_grad(s, top='#BFE6FF', bot='#5C8FC0'):
    return s.lin([(0, top), (1, bot)])


def lit_grad(s, c='#FFD46B'):
    return s.lin([(0, light(c, 0.35)), (1, c)])


def door(s, x, base, w, h, col, frame, knob='#FFD23F', arch=True, glass=None):
    if arch:
        d = 'M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z' % (f(x - 6), f(base), f(x - 6), f(base - h + w / 2), f(w / 2 + 6), f(w / 2 + 6), f(x + w + 6), f(base - h + w / 2), f(x + w + 6), f(base))
        s.path(d, frame)
        d = 'M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z' % (f(x), f(base), f(x), f(base - h + w / 2), f(w / 2), f(w / 2), f(x + w), f(base - h + w / 2), f(x + w), f(base))
        s.path(d, s.lin([(0, light(col, 0.1)), (1, dark(col, 0.15))]))
    else:
        s.rect(x - 6, base - h - 6, w + 12, h + 6, frame)
        s.rect(x, base - h, w, h, s.lin([(0, light(col, 0.1)), (1, dark(col, 0.15))]))
    for k in range(1, 3):
        s.rect(x + w * k / 3 - 1.5, base - h + (w / 2 if arch else 8), 3, h - (w / 2 if arch else 8) - 6, dark(col, 0.2))
    if glass:
        s.rect(x + w * 0.18, base - h * 0.8, w * 0.64, h * 0.3, glass)
    s.circle(x + w * 0.8, base - h * 0.45, 5, knob)


def gable_roof(s, x0, x1, eave_y, peak_y, over, col, tiles=True):
    cx = (x0 + x1) / 2
    pts = [(x0 - over, eave_y), (cx, peak_y), (x1 + over, eave_y)]
    s.poly(pts, s.lin([(0, light(col, 0.1)), (1, dark(col, 0.12))]))
    if tiles:
        n = int((eave_y - peak_y) / 22)
        for i in range(1, n + 1):
            y = peak_y + i * (eave_y - peak_y) / (n + 0.3)
            t = (y - peak_y) / (eave_y - peak_y)
            hw = (x1 - x0 + 2 * over) / 2 * t
            s.rect(cx - hw, y - 2, 2 * hw, 4, dark(col, 0.18), 'opacity="0.55"')
    # shaded right slope
    s.poly([(cx, peak_y), (x1 + over, eave_y), (cx + (x1 + over - cx) * 0.35, eave_y)], dark(col, 0.15), 'opacity="0.35"')
    s.rect(x0 - over - 4, eave_y - 2, x1 - x0 + 2 * over + 8, 12, dark(col, 0.3), rx=4)


# ---------------------------------------------------------------- poles and wires
def wood_pole(prefix, p, arms=2):
    W, H = 150, 900
    s = Svg(W, H, prefix)
    cx = 75
    s.path('M%s %d L%s 40 L%s 40 L%s %d Z' % (f(cx - 13), H, f(cx - 9), f(cx + 9), f(cx + 13), H),
           s.lin([(0, light(p['wood'], 0.15)), (0.6, p['wood']), (1, dark(p['wood'], 0.3))], 0, 0, 1, 0))
    for y in range(120, H, 90):
        s.rect(cx - 10, y, 20, 3, dark(p['wood'], 0.25), 'opacity="0.5"')
    s.rect(cx - 9, 32, 18, 10, dark(p['wood'], 0.2), rx=3)
    for k in range(arms):
        y = 70 + k * 80
        s.rect(6, y, 138, 16, s.lin([(0, light(p['wood'], 0.1)), (1, dark(p['wood'], 0.25))]), rx=3)
        s.path('M%s %d L%s %d L%s %d Z' % (f(cx - 30), y + 16, f(cx - 8), y + 48, f(cx - 8), y + 16), dark(p['wood'], 0.2))
        s.path('M%s %d L%s %d L%s %d Z' % (f(cx + 30), y + 16, f(cx + 8), y + 48, f(cx + 8), y + 16), dark(p['wood'], 0.3))
        for ix in (14, 52, 98, 136):
            s.rect(ix - 4, y - 16, 8, 16, p['insul_dark'])
            s.ellipse(ix, y - 18, 9, 7, p['insul'])
            s.ellipse(ix, y - 8, 8, 5, p['insul'])
    s.rect(cx + 9, 520, 18, 26, '#8A9099', rx=3)   # little transformer box
    s.rect(cx + 11, 524, 14, 4, '#B6BCC4')
    return s


def wires(prefix, p, span_units=25, ys=(52, 132), sag=70):
    """Wire tile from one pole's centre to the next (left edge at a pole's centre)."""
    W = span_units * U
    H = max(ys) + sag + 20 - 30
    s = Svg(W, H, prefix)
    for yy in ys:
        y = yy - 30
        d = 'M0 %s Q%s %s %s %s' % (f(y), f(W / 2), f(y + 2 * sag), f(W), f(y))
        s.stroke_path(d, p['wire'], 3.5)
    return s


# ---------------------------------------------------------------- big wheel (ferris)
def ferris(prefix, p, lit=False):
    R = 430
    Wt, Ht = 1000, 1000
    tower = Svg(Wt, Ht, prefix + 't')
    hub = (500, 480)
    steel = p['steel']
    for sx in (-1, 1):
        tower.path('M%s %s L%s %d L%s %d Z' % (f(hub[0] - 10 * sx), f(hub[1]), f(hub[0] + sx * 330), Ht - 40, f(hub[0] + sx * 290), Ht - 40),
                   tower.lin([(0, light(steel, 0.1)), (1, dark(steel, 0.2))], 0, 0, 1, 0))
    tower.line(hub[0] - 210, 780, hub[0] + 210, 780, steel, 14)
    tower.line(hub[0] - 120, 640, hub[0] + 120, 640, steel, 12)
    tower.rect(160, Ht - 60, 680, 60, tower.lin([(0, p['base']), (1, dark(p['base'], 0.25))]), rx=8)
    tower.rect(420, Ht - 170, 160, 110, tower.lin([(0, p['booth']), (1, dark(p['booth'], 0.2))]), rx=6)
    tower.path('M400 %d L500 %d L600 %d Z' % (Ht - 170, Ht - 220, Ht - 170), p['booth_roof'])
    tower.rect(450, Ht - 145, 100, 45, '#FFE7A0' if lit else '#CDE9FF')
    tower.circle(hub[0], hub[1], 36, dark(steel, 0.3))
    rotor = Svg(2 * R + 80, 2 * R + 80, prefix + 'r')
    c = R + 40
    rotor.circle(c, c, R, 'none', 'stroke="%s" stroke-width="16"' % p['rim'])
    rotor.circle(c, c, R * 0.86, 'none', 'stroke="%s" stroke-width="7"' % dark(p['rim'], 0.1))
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        rotor.line(c, c, c + math.cos(a) * R, c + math.sin(a) * R, p['spoke'], 6)
        a2 = a + math.pi / n
        rotor.line(c + math.cos(a) * R * 0.86, c + math.sin(a) * R * 0.86, c + math.cos(a2) * R, c + math.sin(a2) * R, p['spoke'], 4)
        rotor.line(c + math.cos(a2) * R, c + math.sin(a2) * R, c + math.cos(a + 2 * math.pi / n) * R * 0.86, c + math.sin(a + 2 * math.pi / n) * R * 0.86, p['spoke'], 4)
    for i in range(n):
        a = 2 * math.pi * (i + 0.5) / n
        x, y = c + math.cos(a) * R, c + math.sin(a) * R
        col = p['pods'][i % len(p['pods'])]
        rotor.circle(x, y, 34, dark(col, 0.25))
        rotor.circle(x, y, 29, col)
        rotor.circle(x, y, 15, '#FFE9A8' if lit else '#E4F4FF')
        if lit:
            rotor.circle(x, y, 60, rotor.rad([(0, col, 0.45), (1, col, 0)]))
    if lit:
        for i in range(36):
            a = 2 * math.pi * i / 36
            rotor.circle(c + math.cos(a) * R, c + math.sin(a) * R, 6, '#FFF1B8')
    rotor.circle(c, c, 46, p['rim'])
    rotor.circle(c, c, 24, light(p['rim'], 0.4))
    return tower, rotor, hub


def field_band(s, W, top_fn, bot_fn, col, row_col, slant=60, spacing=26, step=40):
    """A field between two seamless curves, with crop rows running from edge to edge."""
    top = [(x, top_fn(x)) for x in range(0, W + 1, step)]
    bot = [(x, bot_fn(x)) for x in range(W, -1, -step)]
    d = smooth_path(top, close=False) + ' L' + smooth_path(bot, close=True)[1:]
    s.path(d, col)
    rows = []
    n = W // spacing
    for i in range(n):
        x = i * spacing
        x2 = x + slant
        rows.append('M%s %s L%s %s' % (f(x), f(top_fn(x) + 2), f(x2), f(bot_fn(x2 % W) - 1)))
        if x2 > W:   # the part that belongs at the left edge
            rows.append('M%s %s L%s %s' % (f(x - W), f(top_fn(x) + 2), f(x2 - W), f(bot_fn(x2 - W) - 1)))
    s.add('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (' '.join(rows), row_col))


# ---------------------------------------------------------------- town buildings
def awning(s, x, y, w, h, c1, c2, stripes=8):
    sw = w / stripes
    for i in range(stripes):
        col = c1 if i % 2 == 0 else c2
        s.poly([(x + i * sw, y), (x + (i + 1) * sw, y), (x + (i + 1) * sw + 10, y + h), (x + i * sw + 10, y + h)], col)
        s.circle(x + i * sw + sw / 2 + 10, y + h, sw / 2, col)
    s.rect(x - 4, y - 8, w + 18, 12, dark(c1, 0.3), rx=4)
    s.poly([(x, y + 4), (x + w, y + 4), (x + w + 10, y + h), (x + 10, y + h)], '#000000', 'opacity="0.08"')


def neon(s, d, col, width=10, glow=True):
    if glow:
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" opacity="0.18"/>' % (d, col, f(width * 4)))
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" opacity="0.3"/>' % (d, col, f(width * 2.2)))
    s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (d, col, f(width)))
    s.add('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>' % (d, f(width * 0.35)))


def heart_d(cx, cy, r):
    return 'M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        f(cx), f(cy + r), f(cx - r * 1.6), f(cy - r * 0.1), f(cx - r * 0.7), f(cy - r * 1.3), f(cx), f(cy - r * 0.45),
        f(cx + r * 0.7), f(cy - r * 1.3), f(cx + r * 1.6), f(cy - r * 0.1), f(cx), f(cy + r))


def star_d(cx, cy, r, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts_path(pts)


def building(s, x0, x1, base, floors, floor_h, wall, frame, glass, rng, roof='flat', shop=None,
             cols=3, lit=None, ground_h=None, balconies=False, roof_col='#5E5A66', win_w=0.5, shade=True):
    """A multi-storey building from its ground line up; returns the roof line y."""
    gh = ground_h or floor_h * 1.15
    top = base - gh - floors * floor_h
    w = x1 - x0
    s.rect(x0, top, w, base - top, s.lin([(0, light(wall, 0.06)), (1, dark(wall, 0.1))]))
    if shade:
        s.rect(x1 - w * 0.14, top, w * 0.14, base - top, '#000000', 'opacity="0.12"')
    for k in range(floors + 1):
        y = base - gh - k * floor_h
        s.rect(x0 - 6, y - 6, w + 12, 12, dark(wall, 0.18))
    ww = w / cols * win_w
    for k in range(floors):
        yb = base - gh - k * floor_h
        wh = floor_h * 0.52
        for c in range(cols):
            cx = x0 + w * (c + 0.5) / cols
            on = None
            if lit:
                on = lit(rng)
            window(s, cx - ww / 2, yb - floor_h * 0.78, ww, wh, frame, on or glass, cross=True, sill=True, lit=on)
            if balconies and k % 1 == 0 and c != 1:
                s.rect(cx - ww / 2 - 16, yb - floor_h * 0.26, ww + 32, 8, dark(frame, 0.3))
                for bx in range(int(cx - ww / 2 - 12), int(cx + ww / 2 + 16), 14):
                    s.rect(bx, yb - floor_h * 0.26, 4, floor_h * 0.2, dark(frame, 0.3))
                s.rect(cx - ww / 2 - 16, yb - floor_h * 0.08, ww + 32, 8, dark(frame, 0.3))
    if roof == 'flat':
        s.rect(x0 - 14, top - 26, w + 28, 30, dark(wall, 0.25), rx=3)
    elif roof == 'gable':
        gable_roof(s, x0, x1, top + 4, top - w * 0.32, 24, roof_col)
    elif roof == 'mansard':
        s.poly([(x0 - 10, top + 2), (x0 + 30, top - floor_h * 0.9), (x1 - 30, top - floor_h * 0.9), (x1 + 10, top + 2)],
               s.lin([(0, light(roof_col, 0.1)), (1, dark(roof_col, 0.15))]))
        for c in range(cols):
            cx = x0 + w * (c + 0.5) / cols
            s.rect(cx - ww * 0.35 - 8, top - floor_h * 0.72, ww * 0.7 + 16, floor_h * 0.55, light(roof_col, 0.1))
            window(s, cx - ww * 0.35, top - floor_h * 0.66, ww * 0.7, floor_h * 0.4, frame, (lit(rng) if lit else None) or glass, sill=False, lit=lit(rng) if lit else None)
        s.rect(x0 - 14, top - 6, w + 28, 12, dark(wall, 0.3))
    if shop:
        c1, c2, door_col = shop
        s.rect(x0, base - gh, w, gh, s.lin([(0, dark(wall, 0.15)), (1, dark(wall, 0.25))]))
        sw = w * 0.58
        s.rect(x0 + 30, base - gh + 60, sw, gh - 80, dark(frame, 0.35))
        s.rect(x0 + 40, base - gh + 70, sw - 20, gh - 100, (lit(rng) if lit else None) or glass_grad(s, '#D8F0FF', '#7FA8CC'))
        s.rect(x0 + 40 + (sw - 20) / 2 - 3, base - gh + 70, 6, gh - 100, dark(frame, 0.35))
        door(s, x0 + sw + 80, base, min(100, w - sw - 120), gh - 50, door_col, dark(frame, 0.35), arch=False, glass='#CDE9FF')
        awning(s, x0 + 20, base - gh + 8, w - 50, 60, c1, c2, stripes=max(6, int(w / 70)))
    return top
