"""Small SVG writing kit for the scenery generator.

Everything here emits only what SDL2_image's nanosvg draws: paths, basic
shapes, transforms, linear/radial gradients and opacity. Gradients use
bounding-box units unless asked otherwise, so a piece can be copied into a
composed picture under any transform and still shade the same.
"""
import math
import random


def hexrgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(r, g, b):
    return '#%02X%02X%02X' % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hexrgb(a), hexrgb(b)
    return rgbhex(*[x + (y - x) * t for x, y in zip(ra, rb)])


def dark(c, t=0.2):
    return mix(c, '#000000', t)


def light(c, t=0.2):
    return mix(c, '#FFFFFF', t)


def pct(v):
    """Bounding-box gradient coordinate: nanosvg reads bare numbers as pixels."""
    return '%g%%' % round(v * 100, 2)


def f(v):
    """Short number text."""
    s = '%.1f' % v
    return s[:-2] if s.endswith('.0') else s


class Svg:
    def __init__(self, w, h, prefix):
        self.w, self.h, self.prefix = w, h, prefix
        self.defs, self.body, self.n = [], [], 0

    # gradients -------------------------------------------------------
    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = '' if len(s) < 3 else ' stop-opacity="%s"' % f(s[2]) if s[2] in (0, 1) else ' stop-opacity="%.2f"' % s[2]
            out.append('<stop offset="%.3f" stop-color="%s"%s/>' % (off, col, op))
        return ''.join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        self.n += 1
        gid = '%s_g%d' % (self.prefix, self.n)
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        c = f if user else pct
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, c(x1), c(y1), c(x2), c(y2), units, self._stops(stops)))
        return 'url(#%s)' % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        self.n += 1
        gid = '%s_g%d' % (self.prefix, self.n)
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        c = f if user else pct
        fxy = '' if fx is None else ' fx="%s" fy="%s"' % (c(fx), c(fy))
        cx, cy, r = c(cx), c(cy), c(r)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
                         % (gid, cx, cy, r, fxy, units, self._stops(stops)))
        return 'url(#%s)' % gid

    # shapes ----------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, fill, rx=0, extra=''):
        if isinstance(rx, str):
            rx, extra = 0, rx
        r = ' rx="%s"' % f(rx) if rx else ''
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>' % (f(x), f(y), f(w), f(h), r, fill, pre(extra)))

    def circle(self, cx, cy, r, fill, extra=''):
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, pre(extra)))

    def ellipse(self, cx, cy, rx, ry, fill, extra=''):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), fill, pre(extra)))

    def path(self, d, fill, extra=''):
        self.add('<path d="%s" fill="%s"%s/>' % (d, fill, pre(extra)))

    def poly(self, pts, fill, extra=''):
        self.add('<polygon points="%s" fill="%s"%s/>' % (' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), fill, pre(extra)))

    def line(self, x1, y1, x2, y2, stroke, width, extra=''):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s"%s/>'
                 % (f(x1), f(y1), f(x2), f(y2), stroke, f(width), pre(extra)))

    def stroke_path(self, d, stroke, width, extra=''):
        self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"%s/>'
                 % (d, stroke, f(width), pre(extra)))

    def group(self, transform, fn):
        self.add('<g transform="%s">' % transform)
        fn()
        self.add('</g>')

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h, '\n'.join(self.defs), '\n'.join(self.body)))

    def inner(self):
        """Defs and body, to be pasted into a composed picture."""
        return '\n'.join(self.defs), '\n'.join(self.body)


def pre(extra):
    return (' ' + extra) if extra else ''


def pts_path(pts, close=True):
    d = 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in pts)
    return d + (' Z' if close else '')


def smooth_path(pts, close=True):
    """Catmull-Rom through the points, as cubic Beziers."""
    d = ['M%s %s' % (f(pts[0][0]), f(pts[0][1]))]
    n = len(pts)
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append('C%s %s %s %s %s %s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    return ' '.join(d) + (' Z' if close else '')


def periodic(W, terms, rng):
    """A seamless function of x over [0, W]: sum of sines with whole periods."""
    ph = [rng.uniform(0, 2 * math.pi) for _ in terms]

    def y(x):
        return sum(a * math.sin(2 * math.pi * k * x / W + p) for (k, a), p in zip(terms, ph))
    return y


def hill_path(W, H, base, fn, step=40):
    pts = [(x, base + fn(x)) for x in range(0, W + 1, step)]
    pts[-1] = (W, pts[0][1])
    d = smooth_path(pts, close=False)
    return d + ' L%d %d L0 %d Z' % (W, H + 2, H + 2)


def wrap_xs(x, half, W):
    """Copies of an item centred at x (half width half) so a tile stays seamless."""
    xs = [x]
    if x - half < 0:
        xs.append(x + W)
    if x + half > W:
        xs.append(x - W)
    return xs


def cloud(s, cx, cy, scale, top, shade, opacity=1.0, rng=None):
    rng = rng or random.Random(int(cx * 7 + cy))
    puffs = [(-1.0, 0.15, 0.55), (-0.45, -0.25, 0.75), (0.25, -0.35, 0.85), (0.9, 0.0, 0.6), (0.0, 0.2, 0.6)]
    op = '' if opacity >= 1 else 'opacity="%.2f"' % opacity
    grp = []
    for dx, dy, r in puffs:
        r2 = r * rng.uniform(0.9, 1.1)
        grp.append((cx + dx * 100 * scale, cy + dy * 100 * scale, r2 * 100 * scale))
    for x, y, r in grp:
        s.circle(x, y + 14 * scale, r, shade, op)
    s.ellipse(cx, cy + 30 * scale, 150 * scale, 40 * scale, shade, op)
    for x, y, r in grp:
        s.circle(x, y, r * 0.97, top, op)
    s.ellipse(cx - 5 * scale, cy + 18 * scale, 140 * scale, 34 * scale, top, op)
