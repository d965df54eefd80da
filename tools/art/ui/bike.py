"""Sport bike with rider, shared by the menu, emblem, tutorial and advert art.

Local frame: bike faces right, rear tyre touches the ground at (70, 204),
front tyre at (270, 204). Wheel radius 44.
"""
from svgkit import circle, ellipse, g, lin, line, path, polygon, f

REAR = (70, 160)
FRONT = (270, 160)
WHEEL_R = 44
GROUND_Y = 204

FAIRING = ("M20,76 L46,80 L100,88 L150,92 C160,70 182,64 210,64 L236,60 L262,64 "
           "C284,72 296,90 292,104 L258,126 C232,138 204,142 176,140 "
           "L140,122 L104,112 L66,110 C50,100 34,88 20,76 Z")
STRIPE = "M50,96 L138,102 L180,122 L252,114 L286,96 L290,104 L256,122 L176,130 L134,110 L60,104 Z"
SCREEN = "M232,64 L252,38 C262,42 268,54 266,68 Z"
ENGINE = [(132, 112), (202, 112), (212, 140), (182, 154), (138, 148)]
SWINGARM = [(66, 154), (146, 122), (152, 134), (74, 166)]
SEAT = "M96,88 L150,92 C146,80 132,76 112,78 L96,82 Z"

HIP, KNEE, FOOT = (118, 80), (172, 102), (150, 138)
SHOULDER, HAND = (182, 42), (238, 64)
HEAD = (204, 26)


def wheelie_transform(angle):
    return f"rotate({f(-angle)},{REAR[0]},{GROUND_Y})"


def stoppie_transform(angle):
    return f"rotate({f(angle)},{FRONT[0]},{GROUND_Y})"


def _limb(a, b, width, fill, outline, ow=5):
    d = f"M{a[0]},{a[1]} L{b[0]},{b[1]}"
    return [path(d, stroke=outline, stroke_width=width + ow * 2, stroke_linecap="round", fill="none"),
            path(d, stroke=fill, stroke_width=width, stroke_linecap="round", fill="none")]


def _wheel_color(cx, cy, outline, front):
    out = [circle(cx, cy, WHEEL_R, fill="#23272F", stroke=outline, stroke_width=5),
           circle(cx, cy, 31, fill="#30353F"),
           circle(cx, cy, 29, fill="none", stroke="#FF8A00", stroke_width=4)]
    for i in range(5):
        out.append(path(f"M{cx},{cy} l0,-28", stroke="#B9C2D3", stroke_width=4,
                        transform=f"rotate({i * 72},{cx},{cy})"))
    if front:
        out.append(circle(cx, cy, 18, fill="none", stroke="#C9D0DC", stroke_width=4))
    out.append(circle(cx, cy, 8, fill="#DDE3EC", stroke=outline, stroke_width=2))
    return out


def _wheel_sil(cx, cy, col):
    out = [circle(cx, cy, WHEEL_R - 6, fill="none", stroke=col, stroke_width=13),
           circle(cx, cy, 9, fill=col)]
    for i in range(5):
        out.append(path(f"M{cx},{cy} l0,-34", stroke=col, stroke_width=5,
                        transform=f"rotate({i * 72 + 18},{cx},{cy})"))
    return out


def bike_silhouette(col, transform=None, rider=True):
    """Single-colour bike (and rider) for backlit scenes."""
    els = _wheel_sil(*REAR, col) + _wheel_sil(*FRONT, col)
    els += [polygon(SWINGARM, fill=col), polygon(ENGINE, fill=col),
            path(f"M{FRONT[0]},{FRONT[1]} L240,74", stroke=col, stroke_width=12, stroke_linecap="round"),
            path("M110,128 L52,118", stroke=col, stroke_width=14, stroke_linecap="round"),
            path(FAIRING, fill=col), path(SCREEN, fill=col)]
    if not rider:
        els += [path("M232,62 L244,58", stroke=col, stroke_width=8, stroke_linecap="round"),
                path(SEAT, fill=col)]
        return g(els, transform=transform)
    for a, b, w in ((HIP, KNEE, 26), (KNEE, FOOT, 22), (HIP, SHOULDER, 32), (SHOULDER, HAND, 18)):
        els.append(path(f"M{a[0]},{a[1]} L{b[0]},{b[1]}", stroke=col, stroke_width=w,
                        stroke_linecap="round", fill="none"))
    els += [circle(*HEAD, 23, fill=col), ellipse(FOOT[0] + 6, FOOT[1] + 4, 14, 8, fill=col)]
    return g(els, transform=transform)


def bike_defs(pfx, body=("#FF9A1F", "#FF5E00"), suit=("#3D4F9A", "#232D5A")):
    return [lin(f"{pfx}_body", [(0, body[0]), (1, body[1])]),
            lin(f"{pfx}_suit", [(0, suit[0]), (1, suit[1])]),
            lin(f"{pfx}_helm", [(0, "#FFFFFF"), (1, "#D6DCE8")])]


def bike_color(pfx, transform=None, outline="#141A30", stripe="#FFFFFF", helmet_stripe="#FF6A00"):
    """Full-colour bike and rider; needs bike_defs(pfx) in <defs>."""
    o = outline
    els = _wheel_color(*REAR, o, False)
    els += [polygon(SWINGARM, fill="#3B3F46", stroke=o, stroke_width=4, stroke_linejoin="round"),
            path("M110,128 L48,116", stroke=o, stroke_width=20, stroke_linecap="round"),
            path("M110,128 L48,116", stroke="#AEB6C6", stroke_width=11, stroke_linecap="round"),
            polygon(ENGINE, fill="#4A505C", stroke=o, stroke_width=4, stroke_linejoin="round"),
            line(146, 124, 196, 124, stroke="#6B7384", stroke_width=4),
            line(150, 136, 196, 136, stroke="#6B7384", stroke_width=4)]
    els += _wheel_color(*FRONT, o, True)
    fork = f"M{FRONT[0]},{FRONT[1]} L240,72"
    els += [path(fork, stroke=o, stroke_width=20, stroke_linecap="round"),
            path(fork, stroke="#FFC23A", stroke_width=11, stroke_linecap="round"),
            path(SCREEN, fill="#9FD8F7", fill_opacity=0.85, stroke=o, stroke_width=4, stroke_linejoin="round"),
            path(FAIRING, fill=f"url(#{pfx}_body)", stroke=o, stroke_width=5, stroke_linejoin="round"),
            path(STRIPE, fill=stripe),
            path(SEAT, fill="#262B36", stroke=o, stroke_width=4, stroke_linejoin="round"),
            ellipse(282, 84, 6, 9, fill="#FFF3B0", stroke=o, stroke_width=2),
            path("M20,76 L34,79 L34,86 L28,85 Z", fill="#FF3B3B")]
    suit = f"url(#{pfx}_suit)"
    els += _limb(HIP, KNEE, 26, suit, o)
    els += _limb(KNEE, FOOT, 22, suit, o)
    els += [path(f"M{FOOT[0] - 6},{FOOT[1] - 8} l26,4 l0,14 l-30,0 Z", fill="#1E222B",
                 stroke=o, stroke_width=4, stroke_linejoin="round")]
    els += _limb(HIP, SHOULDER, 32, suit, o)
    els += [path(f"M{HIP[0] + 4},{HIP[1] - 10} L{SHOULDER[0] - 4},{SHOULDER[1] + 6}",
                 stroke="#FFFFFF", stroke_opacity=0.35, stroke_width=6, stroke_linecap="round")]
    els += _limb(SHOULDER, HAND, 18, suit, o)
    els += [circle(*HAND, 10, fill="#1E222B", stroke=o, stroke_width=3),
            circle(*HEAD, 24, fill=f"url(#{pfx}_helm)", stroke=o, stroke_width=5),
            path(f"M{HEAD[0] - 22},{HEAD[1] - 6} C{HEAD[0] - 8},{HEAD[1] - 22} {HEAD[0] + 14},{HEAD[1] - 22} "
                 f"{HEAD[0] + 22},{HEAD[1] - 6}", stroke=helmet_stripe, stroke_width=7, fill="none"),
            path(f"M{HEAD[0] + 2},{HEAD[1] - 2} L{HEAD[0] + 24},{HEAD[1] - 2} "
                 f"C{HEAD[0] + 25},{HEAD[1] + 8} {HEAD[0] + 20},{HEAD[1] + 14} {HEAD[0] + 12},{HEAD[1] + 14} "
                 f"L{HEAD[0] + 2},{HEAD[1] + 12} Z", fill="#1B2440", stroke=o, stroke_width=3,
                 stroke_linejoin="round"),
            path(f"M{HEAD[0] + 8},{HEAD[1] + 2} L{HEAD[0] + 18},{HEAD[1] + 2}", stroke="#7EC8F2",
                 stroke_width=3, stroke_linecap="round")]
    return g(els, transform=transform)
