"""128x128 white glyphs with a soft drop shadow, drawn over btn_round."""
import math

from svgkit import circle, doc, g, line, path, polygon, polyline, rect, arc_path, shadowed, f, round_rect_path


def _stroke(d, c, w=16):
    return path(d, fill="none", stroke=c, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")


def _solid(points, c, w=8):
    return polygon(points, fill=c, stroke=c, stroke_width=w, stroke_linejoin="round")


def _arrow_head(x, y, dx, dy, size, c):
    """Triangle with its tip at (x, y) pointing along (dx, dy)."""
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    bx, by = x - ux * size, y - uy * size
    return _solid([(x, y), (bx + nx * size * 0.9, by + ny * size * 0.9),
                   (bx - nx * size * 0.9, by - ny * size * 0.9)], c)


def arrow(dx, dy):
    def shape(c):
        cx, cy = 64, 64
        tip = (cx + dx * 40, cy + dy * 40)
        tail = (cx - dx * 36, cy - dy * 36)
        neck = (cx + dx * 8, cy + dy * 8)
        return [_stroke(f"M{f(tail[0])},{f(tail[1])} L{f(neck[0])},{f(neck[1])}", c, 20),
                _arrow_head(tip[0], tip[1], dx, dy, 34, c)]
    return shape


def back(c):
    return [_stroke("M48,46 H80 A26,26 0 0 1 80,98 H54", c, 16),
            _arrow_head(18, 46, -1, 0, 30, c)]


def pause(c):
    return [rect(32, 26, 24, 76, rx=8, fill=c), rect(72, 26, 24, 76, rx=8, fill=c)]


def play(c):
    return [_solid([(42, 26), (104, 64), (42, 102)], c, 14)]


def retry(c):
    cx, cy, r = 64, 66, 34
    a0, a1 = -40, 235
    end = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    tx, ty = -math.sin(math.radians(a1)), math.cos(math.radians(a1))
    return [_stroke(arc_path(cx, cy, r, a0, a1), c, 15),
            _arrow_head(end[0] + tx * 16, end[1] + ty * 16, tx, ty, 24, c)]


def home(c):
    return [_stroke("M18,62 L64,22 L110,62", c, 14),
            path("M32,60 L64,31 L96,60 V106 H75 V80 H53 V106 H32 Z", fill=c, stroke=c,
                 stroke_width=6, stroke_linejoin="round"),
            rect(86, 24, 12, 26, rx=3, fill=c)]


def settings(c):
    cx, cy = 64, 64
    teeth, ro, ri = 8, 52, 40
    pts = []
    for i in range(teeth):
        base = i * 360 / teeth
        for a, r in ((base - 17, ri), (base - 10, ro), (base + 10, ro), (base + 17, ri)):
            pts.append((cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))))
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"
    d += f" M{cx + 16},{cy} A16,16 0 1 0 {cx - 16},{cy} A16,16 0 1 0 {cx + 16},{cy} Z"
    return [path(d, fill=c, fill_rule="evenodd", stroke=c, stroke_width=3, stroke_linejoin="round")]


def power(c):
    return [_stroke(arc_path(64, 68, 36, -55, 235), c, 14), _stroke("M64,20 V62", c, 14)]


def chapters(c):
    return [rect(x, y, 38, 38, rx=9, fill=c) for x in (22, 68) for y in (22, 68)]


def question(c):
    return [_stroke("M40,46 C40,28 52,20 65,20 C80,20 90,30 90,44 C90,58 78,62 71,68 "
                    "C66,72 64,76 64,82", c, 17),
            circle(64, 104, 11, fill=c)]


def sound(c):
    return [_solid([(18, 50), (36, 50), (60, 28), (60, 100), (36, 78), (18, 78)], c, 6),
            _stroke(arc_path(62, 64, 18, -45, 45), c, 9),
            _stroke(arc_path(62, 64, 36, -50, 50), c, 9)]


def music(c):
    return [path("M44,36 L104,22 V40 L44,54 Z", fill=c, stroke=c, stroke_width=4, stroke_linejoin="round"),
            _stroke("M48,38 V92", c, 9), _stroke("M100,26 V82", c, 9),
            g([path("M0,0 a16,12 0 1 0 32,0 a16,12 0 1 0 -32,0 Z", fill=c)],
              transform="translate(22,96) rotate(-20,16,0)"),
            g([path("M0,0 a16,12 0 1 0 32,0 a16,12 0 1 0 -32,0 Z", fill=c)],
              transform="translate(74,86) rotate(-20,16,0)")]


def vibra(c):
    body = round_rect_path(42, 18, 44, 92, 10)
    screen = "M50,30 H78 V90 H50 Z"
    return [path(body + " " + screen, fill=c, fill_rule="evenodd"),
            _stroke("M28,40 L18,50 L30,60 L18,70 L30,80 L22,88", c, 7),
            _stroke("M100,40 L110,50 L98,60 L110,70 L98,80 L106,88", c, 7)]


def close(c):
    return [_stroke("M32,32 L96,96", c, 22), _stroke("M96,32 L32,96", c, 22)]


def wrench(c):
    # Open-ended spanner across the glyph, jaw at the top right.
    return [_stroke("M30,98 L74,54", c, 20),
            path("M66,30 A28,28 0 1 0 98,62 L84,60 L76,52 L68,44 L66,30 Z", fill=c, stroke=c,
                 stroke_width=6, stroke_linejoin="round"),
            circle(30, 98, 11, fill=c)]


def cart(c):
    return [_stroke("M14,26 H30 L42,80 H98 L108,40 H36", c, 11),
            circle(48, 100, 10, fill=c), circle(92, 100, 10, fill=c)]


def gift(c):
    box = path("M22,56 H106 V108 H22 Z M58,56 V108 H70 V56 Z", fill=c, fill_rule="evenodd")
    lid = path("M16,40 H112 V58 H16 Z M58,40 V58 H70 V40 Z", fill=c, fill_rule="evenodd")
    bow = [_stroke("M64,40 C52,18 30,22 38,36 C42,42 56,42 64,40", c, 8),
           _stroke("M64,40 C76,18 98,22 90,36 C86,42 72,42 64,40", c, 8)]
    return [box, lid] + bow


def trophy(c):
    cup = path("M36,20 H92 V46 C92,66 80,78 64,78 C48,78 36,66 36,46 Z", fill=c)
    handles = [_stroke("M36,30 H20 C20,50 30,58 40,58", c, 9),
               _stroke("M92,30 H108 C108,50 98,58 88,58", c, 9)]
    return [cup] + handles + [rect(56, 76, 16, 18, fill=c), rect(38, 94, 52, 14, rx=4, fill=c)]


def road(c):
    # Lanes narrowing to the horizon: free riding.
    edges = [_stroke("M20,110 L52,18", c, 10), _stroke("M108,110 L76,18", c, 10)]
    dashes = [_stroke("M64,106 V88", c, 9), _stroke("M64,70 V56", c, 8), _stroke("M64,40 V30", c, 7)]
    return edges + dashes


def sign_out(c):
    return [_stroke("M66,22 H30 V106 H66", c, 14), _stroke("M52,64 H92", c, 14),
            _arrow_head(114, 64, 1, 0, 26, c)]


ICONS = {
    "icon_back": back,
    "icon_pause": pause,
    "icon_play": play,
    "icon_retry": retry,
    "icon_home": home,
    "icon_next": arrow(1, 0),
    "icon_prev": arrow(-1, 0),
    "icon_settings": settings,
    "icon_exit": power,
    "icon_up": arrow(0, -1),
    "icon_down": arrow(0, 1),
    "icon_chapters": chapters,
    "icon_tutorial": question,
    "icon_sound": sound,
    "icon_music": music,
    "icon_vibra": vibra,
    "icon_close": close,
    "icon_signout": sign_out,
    "icon_garage": wrench,
    "icon_shop": cart,
    "icon_gift": gift,
    "icon_leaderboard": trophy,
    "icon_freeplay": road,
}


def icon_svg(fn):
    return doc(128, 128, [], shadowed(fn, dy=4, opacity=0.3))


def all_icons():
    return {name: icon_svg(fn) for name, fn in ICONS.items()}
