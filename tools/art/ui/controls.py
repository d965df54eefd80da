"""Buttons, panels, toggles, sliders, fields, coins, stars, bars and flags."""
from svgkit import (circle, clip_convex, doc, ellipse, g, lin, line, path, polygon, rad, rect,
                    round_rect_path, rounded_poly, star_points, f, WHITE)

BUTTON_SKINS = {
    # name: (face top, face bottom, lip, outline)
    "primary": ("#FFB02E", "#FF5E00", "#B83D00", "#6E2400"),
    "secondary": ("#4D67C4", "#2A3560", "#161D38", "#0B1024"),
    "disabled": ("#C3C7D0", "#8E94A2", "#5F6470", "#3A3E47"),
}


def button(pfx, skin, pressed=False, w=480, h=130):
    """Face over a darker lip; pressed moves the face down onto a thinner lip."""
    top, bottom, lip, outline = BUTTON_SKINS[skin]
    r = 44
    dy = 8 if pressed else 0
    face_h = 106
    defs = [lin(f"{pfx}_face", [(0, top), (1, bottom)]),
            lin(f"{pfx}_gloss", [(0, WHITE, 0.55), (1, WHITE, 0.05)])]
    body = [path(round_rect_path(0, dy, w, h - dy, r + 4), fill=outline),
            path(round_rect_path(4, 14 + 2 * dy, w - 8, h - 18 - 2 * dy, r), fill=lip),
            path(round_rect_path(4, 4 + dy, w - 8, face_h, r), fill=f"url(#{pfx}_face)"),
            path(round_rect_path(24, 11 + dy, w - 48, 38, 19), fill=f"url(#{pfx}_gloss)"),
            path(round_rect_path(6, 6 + dy, w - 12, face_h - 4, r - 2), fill="none",
                 stroke=WHITE, stroke_opacity=0.22, stroke_width=3)]
    return doc(w, h, defs, body)


def round_button(pfx):
    defs = [lin(f"{pfx}_face", [(0, "#FFB02E"), (1, "#FF5E00")]),
            lin(f"{pfx}_gloss", [(0, WHITE, 0.55), (1, WHITE, 0.0)])]
    body = [ellipse(80, 84, 76, 74, fill="#000000", fill_opacity=0.25),
            circle(80, 80, 74, fill="#6E2400"),
            circle(80, 86, 69, fill="#B83D00"),
            circle(80, 78, 69, fill=f"url(#{pfx}_face)"),
            ellipse(80, 46, 48, 26, fill=f"url(#{pfx}_gloss)"),
            circle(80, 78, 67, fill="none", stroke=WHITE, stroke_opacity=0.25, stroke_width=3)]
    return doc(160, 160, defs, body)


def panel(pfx, w, h, header):
    r = 46
    sh = 14  # drop shadow depth at the bottom
    defs = [lin(f"{pfx}_body", [(0, "#2C3866"), (1, "#19213D")]),
            lin(f"{pfx}_head", [(0, "#4A5CA6"), (1, "#34437F")]),
            lin(f"{pfx}_sheen", [(0, WHITE, 0.18), (1, WHITE, 0.0)])]
    body = [path(round_rect_path(6, sh, w - 12, h - sh, r), fill="#000000", fill_opacity=0.35),
            path(round_rect_path(0, 0, w, h - sh, r + 4), fill="#0C1122"),
            path(round_rect_path(4, 4, w - 8, h - sh - 8, r), fill=f"url(#{pfx}_body)"),
            path(round_rect_path(4, 4, w - 8, header, r, bottom=False), fill=f"url(#{pfx}_head)"),
            path(round_rect_path(16, 12, w - 32, header * 0.42, r - 12), fill=f"url(#{pfx}_sheen)"),
            rect(4, 4 + header, w - 8, 4, fill="#0C1122", fill_opacity=0.55),
            rect(4, 8 + header, w - 8, 2, fill="#7F95E6", fill_opacity=0.35),
            path(round_rect_path(10, 10, w - 20, h - sh - 20, r - 6), fill="none",
                 stroke="#8EA3F0", stroke_opacity=0.55, stroke_width=3)]
    # small rivets in the header corners keep the plate from feeling empty
    for x in (40, w - 40):
        body.append(circle(x, 4 + header / 2, 7, fill="#1B2440", fill_opacity=0.6))
        body.append(circle(x, 3 + header / 2, 4, fill="#8EA3F0", fill_opacity=0.6))
    return doc(w, h, defs, body)


def toggle(pfx, on):
    w, h = 200, 100
    if on:
        t1, t2, edge = "#FFB02E", "#FF5E00", "#6E2400"
    else:
        t1, t2, edge = "#7C8294", "#A6ACBA", "#3A3E47"
    defs = [lin(f"{pfx}_track", [(0, t2 if on else t1), (1, t1 if on else t2)]),
            lin(f"{pfx}_knob", [(0, "#FFFFFF"), (1, "#D5DAE4")]),
            lin(f"{pfx}_inset", [(0, "#000000", 0.35), (0.45, "#000000", 0.0), (1, "#000000", 0.0)])]
    kx = 150 if on else 50
    body = [path(round_rect_path(2, 4, w - 4, h - 6, 46), fill=edge),
            path(round_rect_path(6, 8, w - 12, h - 14, 42), fill=f"url(#{pfx}_track)"),
            path(round_rect_path(6, 8, w - 12, h - 14, 42), fill=f"url(#{pfx}_inset)")]
    if on:
        body.append(rect(52, 34, 10, 34, rx=5, fill=WHITE, fill_opacity=0.9))
    else:
        body.append(circle(148, 51, 15, fill="none", stroke=WHITE, stroke_opacity=0.85, stroke_width=8))
    body += [ellipse(kx, 58, 38, 36, fill="#000000", fill_opacity=0.3),
             circle(kx, 51, 38, fill=edge),
             circle(kx, 51, 34, fill=f"url(#{pfx}_knob)"),
             ellipse(kx, 38, 20, 10, fill=WHITE, fill_opacity=0.8)]
    return doc(w, h, defs, body)


def slider_track(pfx):
    defs = [lin(f"{pfx}_t", [(0, "#0A0F1F"), (1, "#232D52")])]
    body = [path(round_rect_path(0, 0, 600, 40, 20), fill="#070B17"),
            path(round_rect_path(3, 3, 594, 34, 17), fill=f"url(#{pfx}_t)"),
            path(round_rect_path(12, 26, 576, 8, 4), fill="#8EA3F0", fill_opacity=0.15)]
    return doc(600, 40, defs, body)


def slider_fill(pfx):
    defs = [lin(f"{pfx}_f", [(0, "#FFC04A"), (0.55, "#FF8A00"), (1, "#E65000")])]
    body = [path(round_rect_path(3, 3, 594, 34, 17), fill=f"url(#{pfx}_f)"),
            path(round_rect_path(14, 7, 572, 9, 4.5), fill=WHITE, fill_opacity=0.45)]
    return doc(600, 40, defs, body)


def slider_knob(pfx):
    defs = [lin(f"{pfx}_k", [(0, "#FFFFFF"), (1, "#CDD3DF")]),
            lin(f"{pfx}_c", [(0, "#FFB02E"), (1, "#FF5E00")])]
    body = [ellipse(40, 45, 34, 32, fill="#000000", fill_opacity=0.3),
            circle(40, 39, 35, fill="#141A30"),
            circle(40, 39, 31, fill=f"url(#{pfx}_k)"),
            ellipse(40, 20, 14, 5, fill=WHITE, fill_opacity=0.9),
            circle(40, 41, 12, fill=f"url(#{pfx}_c)", stroke="#B83D00", stroke_width=3)]
    return doc(80, 80, defs, body)


def input_field(pfx):
    w, h = 600, 110
    defs = [lin(f"{pfx}_f", [(0, "#E3E8F3"), (0.3, "#F7F9FD"), (1, "#FFFFFF")])]
    body = [path(round_rect_path(0, 6, w, h - 6, 28), fill="#000000", fill_opacity=0.25),
            path(round_rect_path(0, 0, w, h - 6, 28), fill="#1B2440"),
            path(round_rect_path(5, 5, w - 10, h - 16, 23), fill=f"url(#{pfx}_f)"),
            path(round_rect_path(5, 5, w - 10, h - 16, 23), fill="none", stroke="#FF8A00",
                 stroke_opacity=0.55, stroke_width=3)]
    # pencil hint at the right end, away from the text
    pen = g([path("M0,0 L34,-34 L44,-24 L10,10 Z", fill="#9AA3B8"),
             path("M0,0 L10,10 L-4,14 Z", fill="#5C6580"),
             path("M34,-34 L38,-38 Q42,-40 46,-36 L48,-34 Q50,-30 48,-28 L44,-24 Z", fill="#FF8A00")],
            transform="translate(532,70)")
    body.append(pen)
    return doc(w, h, defs, body)


def coin(pfx, size=128):
    defs = [lin(f"{pfx}_rim", [(0, "#FFE98A"), (1, "#E39400")]),
            lin(f"{pfx}_face", [(0, "#FFC61A"), (1, "#FFE27A")]),
            lin(f"{pfx}_shine", [(0, WHITE, 0.7), (1, WHITE, 0.0)])]
    s = "M79,42 C74,36 54,34 50,46 C46,58 80,60 80,76 C80,92 54,94 46,84"
    body = [ellipse(64, 70, 56, 54, fill="#000000", fill_opacity=0.25),
            circle(64, 64, 58, fill="#8A5200"),
            circle(64, 64, 54, fill=f"url(#{pfx}_rim)"),
            circle(64, 64, 42, fill=f"url(#{pfx}_face)", stroke="#C98200", stroke_width=4),
            circle(64, 64, 36, fill="none", stroke="#FFF1B0", stroke_opacity=0.6, stroke_width=2),
            # emboss: dark cut offset down-right, light ridge on top
            g([path(s, fill="none", stroke="#B06F00", stroke_width=10, stroke_linecap="round"),
               line(64, 30, 64, 98, stroke="#B06F00", stroke_width=8, stroke_linecap="round")],
              transform="translate(2,3)"),
            path(s, fill="none", stroke="#FFF6C8", stroke_width=10, stroke_linecap="round"),
            line(64, 30, 64, 98, stroke="#FFF6C8", stroke_width=8, stroke_linecap="round"),
            path(s, fill="none", stroke="#F2AE00", stroke_width=5, stroke_linecap="round"),
            line(64, 32, 64, 96, stroke="#F2AE00", stroke_width=3, stroke_linecap="round"),
            path("M26,50 A40,40 0 0 1 58,22 L60,30 A32,32 0 0 0 34,52 Z", fill=f"url(#{pfx}_shine)"),
            polygon(star_points(96, 30, 10, 2.5, 4, -90), fill=WHITE, fill_opacity=0.95)]
    return doc(size, size, defs, body)


def star_shape(pfx, cx, cy, R, full, gid=True):
    """One star at (cx, cy); full or an empty recessed slot."""
    outer = star_points(cx, cy + R * 0.06, R, R * 0.5)
    inner = star_points(cx, cy + R * 0.04, R * 0.8, R * 0.4)
    shade = star_points(cx, cy + R * 0.12, R, R * 0.5)
    if full:
        top_half = [p for p in star_points(cx, cy, R * 0.78, R * 0.39)]
        hl = [top_half[i] for i in (8, 9, 0, 1, 2)] + [(cx, cy + R * 0.05)]
        return [polygon(shade, fill="#000000", fill_opacity=0.25, stroke="#000000", stroke_opacity=0.25,
                        stroke_width=R * 0.16, stroke_linejoin="round"),
                polygon(outer, fill=f"url(#{pfx}_sf)", stroke="#B86A00", stroke_width=R * 0.13,
                        stroke_linejoin="round"),
                polygon(inner, fill="none", stroke="#FFF3A8", stroke_opacity=0.55, stroke_width=R * 0.04,
                        stroke_linejoin="round"),
                polygon(hl, fill=WHITE, fill_opacity=0.3)]
    return [polygon(outer, fill="#0A0F20", fill_opacity=0.55, stroke="#5D6BA3", stroke_width=R * 0.11,
                    stroke_linejoin="round"),
            polygon(inner, fill="#000000", fill_opacity=0.25)]


def star_defs(pfx):
    return [lin(f"{pfx}_sf", [(0, "#FFF07A"), (0.5, "#FFD23F"), (1, "#FFA400")])]


def star_file(pfx, full):
    return doc(128, 128, star_defs(pfx), star_shape(pfx, 64, 62, 56, full))


def stars_badge(pfx, n):
    w, h = 600, 220
    defs = star_defs(pfx) + [lin(f"{pfx}_b", [(0, "#3A4A8C"), (1, "#1B2440")]),
                             lin(f"{pfx}_g", [(0, WHITE, 0.2), (1, WHITE, 0.0)])]
    body = [path(round_rect_path(26, 92, 548, 124, 62), fill="#000000", fill_opacity=0.3),
            path(round_rect_path(20, 78, 560, 128, 64), fill="#0C1122"),
            path(round_rect_path(25, 83, 550, 118, 59), fill=f"url(#{pfx}_b)"),
            path(round_rect_path(45, 88, 510, 44, 22), fill=f"url(#{pfx}_g)"),
            path(round_rect_path(31, 89, 538, 106, 53), fill="none", stroke="#8EA3F0",
                 stroke_opacity=0.45, stroke_width=3)]
    slots = [(150, 132, 62), (300, 104, 84), (450, 132, 62)]
    for i, (cx, cy, r) in enumerate(slots):
        body += star_shape(pfx, cx, cy, r, i < n)
    return doc(w, h, defs, body)


def bar_frame(pfx, w, h, marks=()):
    r = h / 2
    defs = [lin(f"{pfx}_in", [(0, "#05080F", 0.85), (1, "#1E2748", 0.75)])]
    body = [path(round_rect_path(0, 0, w, h, r), fill="#0C1122"),
            path(round_rect_path(4, 4, w - 8, h - 8, r - 4), fill=f"url(#{pfx}_in)"),
            path(round_rect_path(4, 4, w - 8, h - 8, r - 4), fill="none", stroke=WHITE,
                 stroke_opacity=0.85, stroke_width=4)]
    for m in marks:
        x = w * m
        body += [rect(x - 3, 6, 6, h - 12, fill=WHITE, fill_opacity=0.55),
                 polygon([(x - 9, 0), (x + 9, 0), (x, 10)], fill=WHITE),
                 polygon([(x - 9, h), (x + 9, h), (x, h - 10)], fill=WHITE)]
    return doc(w, h, defs, body)


def bar_fill(pfx, w, h, c1, c2, c3, marks=()):
    r = h / 2 - 8
    defs = [lin(f"{pfx}_f", [(0, c1), (0.5, c2), (1, c3)])]
    body = [path(round_rect_path(8, 8, w - 16, h - 16, r), fill=f"url(#{pfx}_f)"),
            path(round_rect_path(18, 12, w - 36, (h - 16) * 0.3, (h - 16) * 0.15), fill=WHITE,
                 fill_opacity=0.45)]
    # slanted stripes give the fill motion
    for x in range(30, w - 30, 60):
        body.append(polygon([(x, h - 10), (x + 18, h - 10), (x + 38, 10), (x + 20, 10)],
                            fill=WHITE, fill_opacity=0.12))
    for m in marks:
        body.append(rect(w * m - 3, 8, 6, h - 16, fill="#7A4A00", fill_opacity=0.6))
    return doc(w, h, defs, body)


def flag(pfx, kind):
    w, h, r = 120, 80, 12
    clip = rounded_poly(3, 3, w - 6, h - 6, r - 3)
    defs = [lin(f"{pfx}_gl", [(0, WHITE, 0.35), (1, WHITE, 0.0)])]

    def part(poly, col):
        return polygon(clip_convex(poly, clip), fill=col)

    body = [path(round_rect_path(0, 4, w, h - 4, r), fill="#000000", fill_opacity=0.3),
            path(round_rect_path(0, 0, w, h - 2, r), fill="#141A30")]
    x0, y0, x1, y1 = 3, 3, w - 3, h - 5
    clip = rounded_poly(x0, y0, x1 - x0, y1 - y0, r - 3)
    if kind == "ru":
        t = (y1 - y0) / 3
        body += [part([(x0, y0), (x1, y0), (x1, y0 + t), (x0, y0 + t)], "#FFFFFF"),
                 part([(x0, y0 + t), (x1, y0 + t), (x1, y0 + 2 * t), (x0, y0 + 2 * t)], "#1C57C8"),
                 part([(x0, y0 + 2 * t), (x1, y0 + 2 * t), (x1, y1), (x0, y1)], "#D8262B")]
    else:
        blue, red = "#1A3A8F", "#D8262B"
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        body.append(part([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], blue))
        for (ax, ay), (bx, by) in (((x0, y0), (x1, y1)), ((x1, y0), (x0, y1))):
            for wd, col in ((9, "#FFFFFF"), (3.5, red)):
                body.append(part(_band(ax, ay, bx, by, wd), col))
        body += [part([(cx - 10, y0), (cx + 10, y0), (cx + 10, y1), (cx - 10, y1)], "#FFFFFF"),
                 part([(x0, cy - 10), (x1, cy - 10), (x1, cy + 10), (x0, cy + 10)], "#FFFFFF"),
                 part([(cx - 6, y0), (cx + 6, y0), (cx + 6, y1), (cx - 6, y1)], red),
                 part([(x0, cy - 6), (x1, cy - 6), (x1, cy + 6), (x0, cy + 6)], red)]
    body.append(part([(x0, y0), (x1, y0), (x1, y0 + 28), (x0, y0 + 34)], f"url(#{pfx}_gl)"))
    body.append(path(round_rect_path(2, 2, w - 4, h - 6, r - 1), fill="none", stroke=WHITE,
                     stroke_opacity=0.35, stroke_width=2))
    return doc(w, h, defs, body)


def _band(ax, ay, bx, by, half):
    """Quad of half-width `half` along segment a-b, extended past both ends."""
    import math
    dx, dy = bx - ax, by - ay
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy * half, ux * half
    ax, ay, bx, by = ax - ux * 20, ay - uy * 20, bx + ux * 20, by + uy * 20
    return [(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)]


def all_controls():
    out = {
        "btn_primary": button("bp", "primary"),
        "btn_primary_pressed": button("bpp", "primary", pressed=True),
        "btn_disabled": button("bd", "disabled"),
        "btn_secondary": button("bs", "secondary"),
        "btn_round": round_button("br"),
        "panel": panel("pn", 900, 700, 120),
        "panel_wide": panel("pw", 1400, 600, 110),
        "toggle_on": toggle("ton", True),
        "toggle_off": toggle("tof", False),
        "slider_track": slider_track("slt"),
        "slider_fill": slider_fill("slf"),
        "slider_knob": slider_knob("slk"),
        "input_field": input_field("inf"),
        "coin": coin("cn"),
        "star_full": star_file("stf", True),
        "star_empty": star_file("ste", False),
        "bar_frame": bar_frame("bfr", 1000, 60),
        "bar_fill": bar_fill("bfl", 1000, 60, "#9BE3FF", "#45B4F0", "#2F7FD8"),
        "starbar_frame": bar_frame("sbr", 900, 70, (0.33, 0.66)),
        "starbar_fill": bar_fill("sbl", 900, 70, "#FFF07A", "#FFD23F", "#FF9E00", (0.33, 0.66)),
        "flag_ru": flag("fru", "ru"),
        "flag_en": flag("fen", "en"),
    }
    for n in range(4):
        out[f"stars{n}"] = stars_badge(f"s{n}b", n)
    return out
