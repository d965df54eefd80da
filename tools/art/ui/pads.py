"""Ride controls: throttle pad, brake pad and the speedometer dial."""
import math

from svgkit import (circle, doc, ellipse, g, lin, line, path, polygon, rad, rect, round_rect_path,
                    arc_path, f, WHITE)


def _pad_base(pfx, tint, top_op, bottom_op):
    defs = [lin(f"{pfx}_bg", [(0, tint, top_op), (1, tint, bottom_op)]),
            lin(f"{pfx}_sheen", [(0, WHITE, 0.22), (1, WHITE, 0.0)])]
    body = [path(round_rect_path(6, 6, 388, 388, 64), fill="#0B1030", fill_opacity=0.12),
            path(round_rect_path(6, 6, 388, 388, 64), fill=f"url(#{pfx}_bg)"),
            path(round_rect_path(20, 16, 360, 90, 46), fill=f"url(#{pfx}_sheen)"),
            path(round_rect_path(6, 6, 388, 388, 64), fill="none", stroke=WHITE, stroke_opacity=0.5,
                 stroke_width=6),
            path(round_rect_path(14, 14, 372, 372, 56), fill="none", stroke="#0B1030", stroke_opacity=0.3,
                 stroke_width=2)]
    return defs, body


def _arrow_down(cx, top, bottom, width, col):
    head = width * 1.9
    hw = width / 2
    hb = bottom - head
    return [polygon([(cx - hw, top), (cx + hw, top), (cx + hw, hb), (cx + head, hb), (cx, bottom),
                     (cx - head, hb), (cx - hw, hb)], fill=col)]


def pad_gas(pfx):
    defs, body = _pad_base(pfx, "#FF7A00", 0.04, 0.36)
    # the glyphs stay see-through: this pad covers a big part of the road
    glyph = [path("M34,62 V352", stroke=WHITE, stroke_opacity=0.5, stroke_width=3)]
    # notches grow toward the bottom: further down is more throttle
    for i in range(11):
        y = 62 + i * 29
        ln = 16 + i * 4.4
        major = i % 5 == 0
        glyph.append(line(40, y, 40 + ln, y, stroke=WHITE, stroke_opacity=1 if major else 0.75,
                          stroke_width=7 if major else 4, stroke_linecap="round"))
    # twist grip with the roll-back arrow
    glyph += [rect(140, 166, 38, 28, rx=8, fill=WHITE, fill_opacity=0.8),
              rect(176, 150, 160, 60, rx=24, fill=WHITE)]
    for x in range(196, 330, 18):
        glyph.append(line(x, 158, x, 202, stroke="#B84A00", stroke_opacity=0.6, stroke_width=5,
                          stroke_linecap="round"))
    glyph.append(path("M190,132 C220,96 300,96 330,126 M302,100 L336,130 L296,144", fill="none", stroke=WHITE,
                      stroke_width=10, stroke_linecap="round", stroke_linejoin="round"))
    for i, op in enumerate((1, 0.65, 0.35)):
        y = 250 + i * 38
        glyph.append(path(f"M206,{y} L256,{y + 30} L306,{y}", fill="none", stroke=WHITE, stroke_opacity=op,
                          stroke_width=14, stroke_linecap="round", stroke_linejoin="round"))
    body.append(g(glyph, opacity=0.6))
    return doc(400, 400, defs, body)


def pad_brake(pfx):
    defs, body = _pad_base(pfx, "#FF2A2A", 0.08, 0.4)
    cx, cy = 200, 140
    d = (f"M{cx + 78},{cy} A78,78 0 1 0 {cx - 78},{cy} A78,78 0 1 0 {cx + 78},{cy} Z "
         f"M{cx + 24},{cy} A24,24 0 1 0 {cx - 24},{cy} A24,24 0 1 0 {cx + 24},{cy} Z")
    for i in range(10):
        a = math.radians(i * 36 + 18)
        hx, hy = cx + 52 * math.cos(a), cy + 52 * math.sin(a)
        d += f" M{f(hx + 7)},{f(hy)} A7,7 0 1 0 {f(hx - 7)},{f(hy)} A7,7 0 1 0 {f(hx + 7)},{f(hy)} Z"
    glyph = [path(d, fill=WHITE, fill_opacity=0.9, fill_rule="evenodd"),
             path("M238,58 C280,70 300,100 302,132 L268,136 C264,112 252,96 226,88 Z", fill="#B71C1C",
                  stroke=WHITE, stroke_width=6, stroke_linejoin="round")]
    for i in range(3):
        for x0 in (118, 252):
            glyph.append(line(x0, 262 + i * 30, x0 + 30, 262 + i * 30, stroke=WHITE, stroke_opacity=0.6 - i * 0.15,
                              stroke_width=6, stroke_linecap="round"))
    glyph += _arrow_down(200, 244, 364, 22, WHITE)
    body.append(g(glyph, opacity=0.75))
    return doc(400, 400, defs, body)


# The speedometer's sweep, clockwise on screen from zero at the lower left to the bike's top
# speed at the lower right; the game turns the needle over the same angles.
SPEEDO_FROM, SPEEDO_TO = 135, 405
SPEEDO_C = 200


def speedo(pfx):
    cx, cy = SPEEDO_C, SPEEDO_C
    defs = [lin(f"{pfx}_bez", [(0, "#F1F4FA"), (0.5, "#9AA4B8"), (1, "#596276")]),
            rad(f"{pfx}_face", [(0, "#34427A"), (0.7, "#1B2440"), (1, "#0C1122")], 0.5, 0.42, 0.6),
            lin(f"{pfx}_glass", [(0, WHITE, 0.22), (1, WHITE, 0.0)])]
    body = [circle(cx, cy + 6, 194, fill="#000000", fill_opacity=0.3),
            circle(cx, cy, 194, fill=f"url(#{pfx}_bez)"),
            circle(cx, cy, 182, fill="#0A0E1C"),
            circle(cx, cy, 174, fill=f"url(#{pfx}_face)")]
    a0, a1 = SPEEDO_FROM, SPEEDO_TO
    # colour band from cool to hot, in short segments
    band = ["#45B4F0", "#4FC3E8", "#6FD1A8", "#B8DB5A", "#FFD23F", "#FFB02E", "#FF8A00", "#FF5E00", "#FF3B2F"]
    n = len(band)
    for i, col in enumerate(band):
        s = a0 + (a1 - a0) * i / n
        e = a0 + (a1 - a0) * (i + 1) / n
        body.append(path(arc_path(cx, cy, 122, s, e + 0.6), fill="none", stroke=col, stroke_width=12))
    body.append(path(arc_path(cx, cy, 114, a0, a1), fill="none", stroke="#000000", stroke_opacity=0.3,
                     stroke_width=3))
    majors = 10
    for i in range(majors * 4 + 1):
        a = math.radians(a0 + (a1 - a0) * i / (majors * 4))
        major = i % 4 == 0
        r1 = 164
        r0 = r1 - (28 if major else 14)
        hot = i >= majors * 4 * 0.8
        col = "#FF4A3A" if hot else WHITE
        body.append(line(cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + r1 * math.cos(a),
                         cy + r1 * math.sin(a), stroke=col, stroke_width=7 if major else 3.5,
                         stroke_linecap="round"))
    # the last fifth, where the drive has little lift left
    body.append(path(arc_path(cx, cy, 168, a0 + 0.8 * (a1 - a0), a1), fill="none", stroke="#FF3B2F",
                     stroke_opacity=0.5, stroke_width=6))
    body.append(path("M44,170 C60,80 140,30 220,30 C290,30 340,70 356,120 C300,80 240,64 190,70 "
                     "C120,78 70,118 44,170 Z", fill=f"url(#{pfx}_glass)"))
    return doc(400, 400, defs, body)


def speedo_needle(pfx):
    """The needle over the whole dial's square, pointing right; the game turns it about the
    centre. Its hub is part of it."""
    c = SPEEDO_C
    tip = 152
    body = [polygon([(c - 24, c - 8), (c + tip, c - 2.5), (c + tip, c + 2.5), (c - 24, c + 8)], fill="#0A0E1C",
                    fill_opacity=0.55, transform="translate(0,4)"),
            polygon([(c - 24, c - 7), (c + tip, c - 2), (c + tip, c + 2), (c - 24, c + 7)], fill=WHITE),
            polygon([(c + tip - 40, c - 3.2), (c + tip, c - 2), (c + tip, c + 2), (c + tip - 40, c + 3.2)],
                    fill="#FF8A00"),
            circle(c, c, 22, fill="#0A0E1C", stroke="#8EA3F0", stroke_opacity=0.7, stroke_width=3),
            circle(c, c, 9, fill="#FF8A00")]
    return doc(400, 400, [], body)


def speedo_plate(pfx):
    """The window the game writes the speed in, over the needle's lower sweep."""
    body = [path(round_rect_path(112, 236, 176, 84, 24), fill="#05080F", fill_opacity=0.88),
            path(round_rect_path(112, 236, 176, 84, 24), fill="none", stroke="#8EA3F0", stroke_opacity=0.4,
                 stroke_width=3)]
    return doc(400, 400, [], body)

def _knob(pfx, light, dark, glyph):
    """A compact round pad: solid enough to read at a glance, small enough to leave the road."""
    defs = [rad(f"{pfx}_fill", [(0, light, 0.95), (1, dark, 0.95)], cx=0.5, cy=0.35, r=0.7),
            lin(f"{pfx}_sheen", [(0, WHITE, 0.45), (1, WHITE, 0.0)])]
    body = [circle(100, 104, 92, fill="#000000", fill_opacity=0.28),
            circle(100, 100, 92, fill=f"url(#{pfx}_fill)"),
            ellipse(100, 58, 62, 34, fill=f"url(#{pfx}_sheen)"),
            circle(100, 100, 92, fill="none", stroke=WHITE, stroke_opacity=0.85, stroke_width=6)]
    return doc(200, 200, defs, body + glyph)


def pad_gas_knob(pfx):
    # the twist grip and the way to open it: roll the thumb down
    grip = [path(round_rect_path(46, 62, 108, 36, 16), fill=WHITE),
            rect(30, 70, 20, 20, rx=5, fill=WHITE, fill_opacity=0.8)]
    for x in range(64, 150, 16):
        grip.append(line(x, 68, x, 92, stroke="#9A3A00", stroke_width=5, stroke_linecap="round"))
    return _knob(pfx, "#FFB347", "#E05A00", grip + _arrow_down(100, 112, 168, 14, WHITE))


def pad_brake_knob(pfx):
    disc = [circle(100, 80, 40, fill=WHITE), circle(100, 80, 14, fill="#1F3C8A")]
    for k in range(6):
        a = math.radians(k * 60 + 30)
        disc.append(circle(100 + 27 * math.cos(a), 80 + 27 * math.sin(a), 5, fill="#1F3C8A"))
    return _knob(pfx, "#7FA8FF", "#2547B0", disc + _arrow_down(100, 128, 176, 12, WHITE))



def all_pads():
    return {"pad_gas": pad_gas("pg"), "pad_brake": pad_brake("pbk"), "speedo": speedo("spd"),
            "speedo_needle": speedo_needle("spn"), "speedo_plate": speedo_plate("spp"),
            "pad_gas_knob": pad_gas_knob("pgk"), "pad_brake_knob": pad_brake_knob("pbkk")}
