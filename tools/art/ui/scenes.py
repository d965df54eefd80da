"""Full-screen backdrops, the emblem, the app icon and the house advert."""
import math
import random

from bike import bike_color, bike_defs, bike_silhouette, wheelie_transform, REAR, GROUND_Y
from svgkit import (circle, clip_convex, doc, ellipse, g, lin, line, path, polygon, polyline, rad, rect,
                    round_rect_path, rounded_poly, star_points, arc_path, f, WHITE)

W, H = 1920, 1080


def hill_path(rng, y_base, amp, bottom, step=160, w=W):
    """Rolling ridge across the whole width, closed down to `bottom`."""
    xs = list(range(-step, w + 2 * step, step))
    ys = [y_base - amp * (0.4 + 0.6 * rng.random()) for _ in xs]
    d = f"M{xs[0]},{bottom} L{xs[0]},{f(ys[0])}"
    for i in range(1, len(xs)):
        mx = (xs[i - 1] + xs[i]) / 2
        d += f" Q{xs[i - 1]},{f(ys[i - 1])} {f(mx)},{f((ys[i - 1] + ys[i]) / 2)}"
    d += f" L{xs[-1]},{f(ys[-1])} L{xs[-1]},{bottom} Z"
    return d


# Everything lower than this is behind the menu backdrop's far hill.
HIDDEN_Y = 660


def ridge_bottom(d):
    """The lowest point of a hill_path's ridge (its curves stay within their control points)."""
    ys = [float(pt.split(",")[1]) for pt in d.replace("M", " ").replace("L", " ").replace("Q", " ").split()
          if "," in pt]
    return max(ys[1:-1])


def placed(inner, x, y, s):
    """Put local bike art so its rear contact lands at (x, y), scaled by s."""
    return g([inner], transform=f"translate({f(x - REAR[0] * s)},{f(y - GROUND_Y * s)}) scale({f(s)})")


def bg_menu():
    rng = random.Random(7)
    p = "bgm"
    defs = [lin(f"{p}_sky", [(0, "#241A52"), (0.3, "#5A2A72"), (0.58, "#D9486A"), (0.8, "#FF8A3D"),
                             (1, "#FFC65C")], 0, 0, 0, 760, user=True),
            rad(f"{p}_glow", [(0, "#FFE7A0", 0.85), (0.35, "#FFB347", 0.35), (1, "#FF8A3D", 0)],
                1420, 640, 560, user=True),
            lin(f"{p}_sun", [(0, "#FFF6C4"), (1, "#FFB23A")]),
            lin(f"{p}_haze", [(0, "#FFD08A", 0), (0.5, "#FFD08A", 0.45), (1, "#FFD08A", 0)], 0, 560, 0, 760,
                user=True),
            lin(f"{p}_road", [(0, "#3A2440"), (1, "#1C1026")]),
            lin(f"{p}_top", [(0, "#0E0A26", 0.55), (1, "#0E0A26", 0)]),
            lin(f"{p}_bot", [(0, "#12081A", 0), (1, "#12081A", 0.6)])]
    # Below HIDDEN_Y the far hill covers everything; what lies behind it stops there, so the
    # rasteriser does not paint rows nobody sees (the largest raster of the first menu frame).
    body = [rect(0, 0, W, HIDDEN_Y, fill=f"url(#{p}_sky)")]
    for _ in range(70):
        body.append(circle(rng.uniform(0, W), rng.uniform(0, 300), rng.uniform(1, 2.6), fill=WHITE,
                           fill_opacity=rng.uniform(0.2, 0.7)))
    # The glow is clear beyond its radius: only its disc's box above the hill is painted.
    body += [rect(1420 - 560, 640 - 560, W - (1420 - 560), HIDDEN_Y - (640 - 560), fill=f"url(#{p}_glow)"),
             circle(1420, 600, 170, fill=f"url(#{p}_sun)")]
    for cx, cy, rx, ry, op in ((380, 300, 260, 26, 0.22), (560, 336, 180, 18, 0.18), (1650, 250, 230, 22, 0.2),
                               (1080, 420, 300, 20, 0.16), (200, 470, 220, 16, 0.16), (1780, 480, 180, 14, 0.2)):
        body.append(ellipse(cx, cy, rx, ry, fill="#FFC0A8", fill_opacity=op))
        body.append(ellipse(cx + rx * 0.25, cy - ry * 0.6, rx * 0.5, ry * 0.8, fill="#FFC0A8", fill_opacity=op))
    body.append(rect(0, 560, W, HIDDEN_Y - 560, fill=f"url(#{p}_haze)"))
    far = hill_path(rng, 700, 120, 900, 220)
    assert ridge_bottom(far) < HIDDEN_Y - 4, "the far hill no longer hides what is cut off behind it"
    body.append(path(far, fill="#C24E78"))
    body.append(path(hill_path(rng, 780, 110, 920, 180), fill="#8B3466"))
    near = hill_path(rng, 860, 90, 940, 150)
    body.append(path(near, fill="#4C1F52"))
    for _ in range(16):
        x = rng.uniform(0, W)
        y = 840 + rng.uniform(0, 40)
        hgt = rng.uniform(40, 80)
        body.append(path(f"M{f(x)},{f(y - hgt)} C{f(x + hgt * 0.3)},{f(y - hgt * 0.6)} {f(x + hgt * 0.25)},{f(y)} "
                         f"{f(x)},{f(y)} C{f(x - hgt * 0.25)},{f(y)} {f(x - hgt * 0.3)},{f(y - hgt * 0.6)} "
                         f"{f(x)},{f(y - hgt)} Z", fill="#3A1742"))
    body += [rect(0, 900, W, 180, fill="#2A1430"),
             rect(0, 918, W, 130, fill=f"url(#{p}_road)"),
             rect(0, 918, W, 5, fill="#FFB070", fill_opacity=0.55),
             rect(0, 1044, W, 4, fill="#FFB070", fill_opacity=0.25)]
    for x in range(-40, W, 200):
        body.append(polygon([(x, 978), (x + 110, 978), (x + 104, 986), (x - 6, 986)], fill="#FFD9A8",
                            fill_opacity=0.55))
    # rider: silhouette against the sun, dust and speed lines behind
    rx, ry = 1380, 1008
    for i in range(6):
        body.append(line(rx - 260 - i * 40, 760 + i * 38, rx - 90 - i * 26, 760 + i * 38, stroke="#FFE0B0",
                         stroke_opacity=0.35, stroke_width=5, stroke_linecap="round"))
    for i in range(5):
        body.append(circle(rx - 60 - i * 46, ry - 14 - i * 7, 16 + i * 7, fill="#FFC896",
                           fill_opacity=0.14 - i * 0.02))
    # warm rim from the sun behind, then the dark body over it
    body.append(placed(bike_silhouette("#FFB070", wheelie_transform(28)), rx + 4, ry - 3, 1.55))
    body.append(placed(bike_silhouette("#1C0E26", wheelie_transform(28)), rx, ry, 1.55))
    body += [rect(0, 0, W, 260, fill=f"url(#{p}_top)"), rect(0, 880, W, 200, fill=f"url(#{p}_bot)")]
    return doc(W, H, defs, body)


def bg_dark():
    rng = random.Random(11)
    p = "bgd"
    defs = [lin(f"{p}_base", [(0, "#0D1230"), (0.55, "#1B2440"), (1, "#2A3560")], 0, 0, 1, 1),
            rad(f"{p}_glow", [(0, "#4A5CA6", 0.45), (1, "#4A5CA6", 0)], 960, 340, 900, user=True),
            rad(f"{p}_vig", [(0, "#05070F", 0), (0.6, "#05070F", 0), (1, "#05070F", 0.65)], 960, 540, 1150,
                user=True),
            lin(f"{p}_road", [(0, WHITE, 0), (0.5, WHITE, 0.07), (1, WHITE, 0.02)], 0, 1080, 1920, 0, user=True)]
    body = [rect(0, 0, W, H, fill=f"url(#{p}_base)"), rect(0, 0, W, H, fill=f"url(#{p}_glow)")]
    # a wide road sweeping up from the lower left, with dashes on its centre line
    def centre(t):
        p0, p1, p2 = (-260, 1180), (900, 800), (2180, 330)
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        dx = 2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
        dy = 2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
        ln = math.hypot(dx, dy)
        return x, y, dx / ln, dy / ln
    left, right = [], []
    for i in range(41):
        t = i / 40
        x, y, ux, uy = centre(t)
        half = 190 - 110 * t
        left.append((x + uy * half, y - ux * half))
        right.append((x - uy * half, y + ux * half))
    body.append(polygon(left + right[::-1], fill=f"url(#{p}_road)"))
    for edge in (left, right):
        body.append(polyline(edge, fill="none", stroke=WHITE, stroke_opacity=0.06, stroke_width=5))
    for i in range(3, 40, 2):
        t = i / 40
        x, y, ux, uy = centre(t)
        ln = 70 - 40 * t
        body.append(line(x - ux * ln / 2, y - uy * ln / 2, x + ux * ln / 2, y + uy * ln / 2, stroke=WHITE,
                         stroke_opacity=0.08, stroke_width=10 - 5 * t, stroke_linecap="round"))
    for _ in range(34):
        x = rng.uniform(-300, W)
        y = rng.uniform(0, H)
        ln = rng.uniform(160, 700)
        th = rng.uniform(2, 7)
        col = "#FF8A00" if rng.random() < 0.18 else "#7EC8F2"
        op = rng.uniform(0.04, 0.13)
        body.append(polygon([(x, y), (x + ln, y - ln * 0.36), (x + ln + th * 3, y - ln * 0.36 + th),
                             (x + th * 3, y + th)], fill=col, fill_opacity=op))
    for _ in range(14):
        body.append(circle(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(20, 90), fill="#8EA3F0",
                           fill_opacity=rng.uniform(0.02, 0.05)))
    body.append(rect(0, 0, W, H, fill=f"url(#{p}_vig)"))
    return doc(W, H, defs, body)


def emblem_parts(p):
    """Defs and elements of the emblem in a 600x600 frame."""
    cx, cy = 300, 300
    defs = [lin(f"{p}_ring", [(0, "#FFC04A"), (0.5, "#FF8A00"), (1, "#E04E00")]),
            rad(f"{p}_disc", [(0, "#3A4A8C"), (0.75, "#1B2440"), (1, "#121936")], 0.5, 0.4, 0.6),
            rad(f"{p}_sun", [(0, "#FFB347", 0.75), (0.6, "#FF6A3D", 0.25), (1, "#FF6A3D", 0)], 300, 400, 230,
                user=True),
            lin(f"{p}_hill", [(0, "#FFE066"), (1, "#FF9A1F")]),
            lin(f"{p}_gloss", [(0, WHITE, 0.16), (1, WHITE, 0)])] + bike_defs(p)
    body = [circle(cx, cy + 8, 292, fill="#000000", fill_opacity=0.3),
            circle(cx, cy, 294, fill="#0C1122"),
            circle(cx, cy, 286, fill=f"url(#{p}_ring)"),
            circle(cx, cy, 286, fill="none", stroke="#FFE3A0", stroke_opacity=0.6, stroke_width=3),
            circle(cx, cy, 252, fill="#0C1122"),
            circle(cx, cy, 244, fill=f"url(#{p}_disc)"),
            circle(cx, cy + 100, 230, fill=f"url(#{p}_sun)")]
    for i in range(-6, 7):
        a = math.radians(-90 + i * 12)
        r0, r1 = (268, 280) if i % 3 else (262, 282)
        body.append(line(cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + r1 * math.cos(a), cy + r1 * math.sin(a),
                         stroke="#7A2A00", stroke_opacity=0.7, stroke_width=5 if i % 3 == 0 else 3,
                         stroke_linecap="round"))
    for a, r in ((70, 13), (90, 18), (110, 13)):
        x = cx + 268 * math.cos(math.radians(a))
        y = cy + 268 * math.sin(math.radians(a))
        body.append(polygon(star_points(x, y, r, r * 0.48), fill="#FFE066", stroke="#7A2A00", stroke_width=3,
                            stroke_linejoin="round"))
    # the dome the bike balances on: a big circle cut by the disc's edge
    R, hy = 244, 410
    hc = hy + 260
    # intersections of circle (cx, hc, 260) with disc (cx, cy, R)
    dy = hc - cy
    yint = (R * R - 260 * 260 + dy * dy) / (2 * dy)
    xint = math.sqrt(R * R - yint * yint)
    ya = cy + yint
    body.append(path(f"M{f(cx - xint)},{f(ya)} A260,260 0 0 1 {f(cx + xint)},{f(ya)} "
                     f"A{R},{R} 0 0 1 {f(cx - xint)},{f(ya)} Z", fill=f"url(#{p}_hill)",
                     stroke="#0C1122", stroke_width=5))
    body.append(path(f"M{f(cx - xint + 30)},{f(ya - 4)} A250,250 0 0 1 {f(cx + 60)},{f(hy + 12)}", fill="none",
                     stroke=WHITE, stroke_opacity=0.45, stroke_width=6, stroke_linecap="round"))
    px = 286
    ang = 38
    body += [line(px, hy, px + 150, hy, stroke=WHITE, stroke_opacity=0.55, stroke_width=4,
                  stroke_dasharray="12 10", stroke_linecap="round"),
             path(arc_path(px, hy, 120, -ang, 0), fill="none", stroke="#FFE066", stroke_width=7,
                  stroke_linecap="round"),
             path(f"M{px},{hy} L{f(px + 120)},{hy} " + arc_path(px, hy, 120, 0, -ang).replace("M", "L", 1) + " Z",
                  fill="#FFE066", fill_opacity=0.18)]
    body.append(placed(bike_color(p, wheelie_transform(ang), helmet_stripe="#FF6A00"), px, hy + 2, 1.02))
    body.append(polygon([(px - 14, hy + 26), (px + 14, hy + 26), (px, hy + 6)], fill="#0C1122"))
    for x, y, r in ((470, 170, 14), (500, 230, 9), (440, 120, 8)):
        body.append(polygon(star_points(x, y, r, r * 0.42, 4), fill="#FFE066"))
    body.append(path(f"M{cx - 226},{cy - 40} A230,230 0 0 1 {cx + 226},{cy - 40} "
                     f"A300,300 0 0 0 {cx - 226},{cy - 40} Z", fill=f"url(#{p}_gloss)"))
    return defs, body


def emblem():
    defs, body = emblem_parts("emb")
    return doc(600, 600, defs, body)


def app_icon():
    p = "ico"
    defs, inner = emblem_parts(p + "e")
    defs += [lin(f"{p}_bg", [(0, "#34437F"), (1, "#121936")]),
             rad(f"{p}_glow", [(0, "#FF8A00", 0.45), (1, "#FF8A00", 0)], 256, 300, 300, user=True)]
    body = [path(round_rect_path(0, 0, 512, 512, 112), fill=f"url(#{p}_bg)"),
            path(round_rect_path(0, 0, 512, 512, 112), fill=f"url(#{p}_glow)")]
    for i in range(7):
        a = -90 + (i - 3) * 22
        x1 = 256 + 320 * math.cos(math.radians(a - 5))
        y1 = 256 + 320 * math.sin(math.radians(a - 5))
        x2 = 256 + 320 * math.cos(math.radians(a + 5))
        y2 = 256 + 320 * math.sin(math.radians(a + 5))
        ray = clip_convex([(256, 256), (x1, y1), (x2, y2)], rounded_poly(0, 0, 512, 512, 112))
        body.append(polygon(ray, fill=WHITE, fill_opacity=0.05))
    s = 452 / 600
    body.append(g(inner, transform=f"translate({f(256 - 300 * s)},{f(252 - 300 * s)}) scale({f(s)})"))
    body.append(path(round_rect_path(3, 3, 506, 506, 110), fill="none", stroke=WHITE, stroke_opacity=0.18,
                     stroke_width=4))
    return doc(512, 512, defs, body)


def ad_stage():
    # the house advert's stage: the bike advertised is drawn over it from its own pictures,
    # standing on the lit floor right of the middle
    p = "adb"
    defs = [lin(f"{p}_bg", [(0, "#04050C"), (0.7, "#101630"), (1, "#070912")]),
            lin(f"{p}_cone", [(0, WHITE, 0.26), (1, WHITE, 0)]),
            lin(f"{p}_cone2", [(0, "#FFB347", 0.18), (1, "#FFB347", 0)]),
            rad(f"{p}_floor", [(0, "#8EA3F0", 0.42), (0.5, "#4A5CA6", 0.16), (1, "#4A5CA6", 0)], 0, 0, 1,
                user=True),
            ]
    body = [rect(0, 0, W, H, fill=f"url(#{p}_bg)")]
    for i in range(5):
        x = -300 + i * 90
        body.append(polygon([(x, 1080), (x + 60, 1080), (x + 760, 0), (x + 700, 0)], fill="#FF6A00",
                            fill_opacity=0.05 + i * 0.015))
    body += [rect(0, 846, W, 234, fill="#06080F"),
             _floor_glow(p),
             polygon([(1210, 0), (1400, 0), (1900, 880), (700, 880)], fill=f"url(#{p}_cone)"),
             polygon([(1260, 0), (1350, 0), (1560, 880), (1040, 880)], fill=f"url(#{p}_cone2)"),
             rect(0, 846, W, 3, fill="#8EA3F0", fill_opacity=0.25)]
    for x, y, r in ((1760, 430, 22), (1120, 420, 14), (1740, 560, 12)):
        body.append(polygon(star_points(x, y, r, r * 0.28, 4), fill=WHITE, fill_opacity=0.85))
    body += [rect(110, 560, 620, 10, rx=5, fill="#FF8A00"),
             rect(110, 584, 380, 6, rx=3, fill="#FF8A00", fill_opacity=0.5)]
    return doc(W, H, defs, body)


def _floor_glow(p):
    # an elliptic pool of light: a unit radial gradient stretched by a transform
    return g([circle(0, 0, 1, fill=f"url(#{p}_floor)")], transform="translate(1320,872) scale(820,120)")


def all_scenes():
    return {"bg_menu": bg_menu(), "bg_dark": bg_dark(), "emblem": emblem(), "icon": app_icon(),
            "ad_stage": ad_stage()}
