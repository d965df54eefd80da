"""The daily gift's pictures: a wrapped box with a bow, and the burst of light behind it."""
import math

from svgkit import NAVY_DEEP, ORANGE, ORANGE2, WHITE, YELLOW, circle, doc, ellipse, g, lin, path, polygon, rad, rect, round_rect_path, star_points


def gift_box(pfx="gb", size=512):
    defs = [lin(f"{pfx}_lid", [(0, "#FFB23A"), (1, ORANGE2)]),
            lin(f"{pfx}_body", [(0, ORANGE), (1, "#D94A00")]),
            lin(f"{pfx}_ribbon", [(0, "#FFF1A8"), (1, YELLOW)], x2=1, y2=0),
            lin(f"{pfx}_shine", [(0, WHITE, 0.45), (1, WHITE, 0.0)])]
    body_x, body_y, body_w, body_h = 96, 250, 320, 220
    lid_x, lid_y, lid_w, lid_h = 72, 190, 368, 78
    rib = 56  # ribbon width
    cx = size / 2
    parts = [ellipse(cx, 478, 190, 22, fill="#000000", fill_opacity=0.3),
             # box body and its ribbon
             path(round_rect_path(body_x, body_y, body_w, body_h, 22, top=False), fill=f"url(#{pfx}_body)",
                  stroke=NAVY_DEEP, stroke_width=8, stroke_linejoin="round"),
             rect(cx - rib / 2, body_y, rib, body_h - 4, fill=f"url(#{pfx}_ribbon)"),
             rect(body_x + 4, body_y + 4, body_w - 8, 16, fill="#000000", fill_opacity=0.18),
             # lid and its ribbon
             path(round_rect_path(lid_x, lid_y, lid_w, lid_h, 18), fill=f"url(#{pfx}_lid)",
                  stroke=NAVY_DEEP, stroke_width=8, stroke_linejoin="round"),
             rect(cx - rib / 2 - 4, lid_y + 4, rib + 8, lid_h - 8, fill=f"url(#{pfx}_ribbon)"),
             path(round_rect_path(lid_x + 14, lid_y + 10, lid_w - 28, 22, 10), fill=f"url(#{pfx}_shine)")]
    # the bow: two loops and two tails from a knot on the lid
    loop = "M0,0 C-40,-70 -130,-84 -128,-30 C-126,10 -60,14 0,0 Z"
    tail = "M0,0 C-20,30 -40,56 -64,78 L-34,84 L-22,60 C-10,40 -4,20 0,0 Z"
    for sx in (1, -1):
        parts.append(g([path(loop, fill=f"url(#{pfx}_ribbon)", stroke=NAVY_DEEP, stroke_width=8,
                             stroke_linejoin="round"),
                        path("M-18,-8 C-46,-44 -96,-52 -104,-30", fill="none", stroke="#D9A400",
                             stroke_width=6, stroke_linecap="round", stroke_opacity=0.7)],
                       transform=f"translate({cx},{lid_y + 2}) scale({sx},1)"))
    for sx in (1, -1):
        parts.append(g([path(tail, fill=YELLOW, stroke=NAVY_DEEP, stroke_width=7, stroke_linejoin="round")],
                       transform=f"translate({cx},{lid_y + 8}) scale({sx},1)"))
    parts.append(ellipse(cx, lid_y + 2, 30, 26, fill=YELLOW, stroke=NAVY_DEEP, stroke_width=8))
    parts.append(ellipse(cx - 8, lid_y - 6, 10, 7, fill=WHITE, fill_opacity=0.6))
    # sparkles
    for x, y, r in ((70, 120, 22), (452, 150, 16), (430, 330, 12), (60, 330, 10)):
        parts.append(polygon(star_points(x, y, r, r * 0.28, 4, -90), fill=WHITE, fill_opacity=0.9))
    return doc(size, size, defs, parts)


def gift_glow(pfx="gg", size=1024):
    defs = [rad(f"{pfx}_core", [(0, "#FFE27A", 0.75), (0.45, ORANGE, 0.25), (1, ORANGE, 0.0)]),
            rad(f"{pfx}_ray", [(0, "#FFF1B0", 0.55), (1, "#FFF1B0", 0.0)], r=0.5, user=False)]
    c = size / 2
    rays = []
    n = 16
    for i in range(n):
        a0 = math.radians(i * 360 / n - 5)
        a1 = math.radians(i * 360 / n + 5)
        r = c * 0.98
        rays.append(polygon([(c, c), (c + r * math.cos(a0), c + r * math.sin(a0)),
                             (c + r * math.cos(a1), c + r * math.sin(a1))], fill=f"url(#{pfx}_ray)"))
    return doc(size, size, defs, [g(rays), circle(c, c, c, fill=f"url(#{pfx}_core)")])


def all_gift():
    return {"gift_box": gift_box(), "gift_glow": gift_glow()}
