"""Small SVG building kit for the UI art.

Everything here emits plain elements that SDL_image's nanosvg understands:
paths, basic shapes, transforms and linear/radial gradients. No <use>,
clipPath, mask, filter or text.
"""
import math

NAVY = "#1B2440"
NAVY2 = "#2A3560"
NAVY_DEEP = "#10162B"
ORANGE = "#FF8A00"
ORANGE2 = "#FF5E00"
YELLOW = "#FFD23F"
WHITE = "#FFFFFF"
OUTLINE = "#141A30"


def f(v):
    """Compact number formatting."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{f(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def g(children, **kw):
    body = "\n".join(children) if isinstance(children, (list, tuple)) else children
    return f"<g {attrs(**kw)}>\n{body}\n</g>"


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, ry=rx or None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def polygon(points, **kw):
    return el("polygon", points=pts(points), **kw)


def polyline(points, **kw):
    return el("polyline", points=pts(points), **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def stops_xml(stops):
    out = []
    for st in stops:
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else None
        out.append(el("stop", offset=off, stop_color=col, stop_opacity=op))
    return "\n".join(out)


def _pc(v, user):
    # nanosvg reads unitless bounding-box coordinates as pixels, so write percents
    return v if user else f"{f(v * 100)}%"


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1, user=False):
    units = "userSpaceOnUse" if user else None
    x1, y1, x2, y2 = (_pc(v, user) for v in (x1, y1, x2, y2))
    return (f'<linearGradient {attrs(id=gid, x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units)}>\n'
            f"{stops_xml(stops)}\n</linearGradient>")


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
    units = "userSpaceOnUse" if user else None
    cx, cy, r = (_pc(v, user) for v in (cx, cy, r))
    fx = None if fx is None else _pc(fx, user)
    fy = None if fy is None else _pc(fy, user)
    return (f'<radialGradient {attrs(id=gid, cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits=units)}>\n'
            f"{stops_xml(stops)}\n</radialGradient>")


def doc(w, h, defs, body):
    d = "\n".join(defs)
    b = "\n".join(body)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>\n{d}\n</defs>\n{b}\n</svg>\n')


def round_rect_path(x, y, w, h, r, top=True, bottom=True):
    """Rounded rectangle as a path; either pair of corners can stay square."""
    rt = r if top else 0
    rb = r if bottom else 0
    d = f"M{f(x + rt)},{f(y)} H{f(x + w - rt)}"
    d += f" A{f(rt)},{f(rt)} 0 0 1 {f(x + w)},{f(y + rt)}" if rt else ""
    d += f" V{f(y + h - rb)}"
    d += f" A{f(rb)},{f(rb)} 0 0 1 {f(x + w - rb)},{f(y + h)}" if rb else ""
    d += f" H{f(x + rb)}"
    d += f" A{f(rb)},{f(rb)} 0 0 1 {f(x)},{f(y + h - rb)}" if rb else ""
    d += f" V{f(y + rt)}"
    d += f" A{f(rt)},{f(rt)} 0 0 1 {f(x + rt)},{f(y)}" if rt else ""
    return d + " Z"


def star_points(cx, cy, R, r=None, n=5, rot=-90):
    r = R * 0.5 if r is None else r
    out = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        rr = R if i % 2 == 0 else r
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def arc_path(cx, cy, r, a0, a1):
    """Circular arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0 = cx + r * math.cos(math.radians(a0))
    y0 = cy + r * math.sin(math.radians(a0))
    x1 = cx + r * math.cos(math.radians(a1))
    y1 = cy + r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 1 if a1 > a0 else 0
    return f"M{f(x0)},{f(y0)} A{f(r)},{f(r)} 0 {large} {sweep} {f(x1)},{f(y1)}"


def clip_convex(poly, clip):
    """Sutherland-Hodgman: clip polygon to a convex clockwise (screen) polygon."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p1, p2, a, b):
        x1, y1 = p1
        x2, y2 = p2
        x3, y3 = a
        x4, y4 = b
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = list(poly)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        src, out = out, []
        for j in range(len(src)):
            p, q = src[j], src[(j + 1) % len(src)]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cross(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cross(p, q, a, b))
        if not out:
            break
    return out


def rounded_poly(x, y, w, h, r, seg=6):
    """Rounded rect as a clockwise polygon (arcs sampled), used as a clip shape."""
    out = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
               (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, a0 in corners:
        for i in range(seg + 1):
            a = math.radians(a0 + 90 * i / seg)
            out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def shadowed(shape_fn, dy=4, opacity=0.3, color="#000000"):
    """White glyph with a soft drop shadow: shape_fn(color) returns elements."""
    return [g(shape_fn(color), transform=f"translate(0,{f(dy)})", opacity=opacity),
            *shape_fn(WHITE)]
