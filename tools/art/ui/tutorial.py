"""Tutorial slides: a phone in landscape showing one control each."""
import math

from bike import bike_color, bike_defs, wheelie_transform, stoppie_transform, REAR, FRONT, GROUND_Y
from svgkit import (circle, doc, ellipse, g, lin, line, path, polygon, rect, round_rect_path, star_points,
                    arc_path, f, WHITE)

SW, SH = 1200, 700
# phone screen rectangle
SX, SY, SWD, SHT = 150, 110, 900, 480
ROAD_TOP = SY + SHT - 120


def place(inner, x, y, s, anchor=REAR):
    return g([inner], transform=f"translate({f(x - anchor[0] * s)},{f(y - GROUND_Y * s)}) scale({f(s)})")


def phone_and_world(p, lanes=False):
    defs = [lin(f"{p}_sky", [(0, "#7EC8F2"), (1, "#CFEFFF")]),
            lin(f"{p}_phone", [(0, "#2F3B6A"), (1, "#151B33")]),
            lin(f"{p}_road", [(0, "#4A4F58"), (1, "#33373E")]),
            lin(f"{p}_glass", [(0, WHITE, 0.16), (1, WHITE, 0)])] + bike_defs(p)
    body = [path(round_rect_path(SX - 66, SY - 46, SWD + 132, SHT + 92, 70), fill="#000000", fill_opacity=0.3,
                 transform="translate(0,12)"),
            path(round_rect_path(SX - 66, SY - 46, SWD + 132, SHT + 92, 70), fill="#0B0F1E"),
            path(round_rect_path(SX - 60, SY - 40, SWD + 120, SHT + 80, 64), fill=f"url(#{p}_phone)"),
            rect(SX + 200, SY - 50, 110, 8, rx=4, fill="#0B0F1E"),
            rect(SX + 340, SY - 50, 60, 8, rx=4, fill="#0B0F1E"),
            circle(SX - 32, SY + SHT / 2, 9, fill="#0B0F1E", stroke="#4A5CA6", stroke_width=2),
            path(round_rect_path(SX, SY, SWD, SHT, 22), fill=f"url(#{p}_sky)")]
    # clouds and hills stay well inside the screen so no clipping is needed
    for cx, cy, s in ((SX + 170, SY + 80, 1.0), (SX + 560, SY + 60, 0.8), (SX + 760, SY + 120, 0.6)):
        body += [ellipse(cx, cy, 60 * s, 22 * s, fill=WHITE, fill_opacity=0.9),
                 ellipse(cx + 20 * s, cy - 16 * s, 36 * s, 24 * s, fill=WHITE, fill_opacity=0.9)]
    hy = ROAD_TOP - (60 if not lanes else 10)
    d = f"M{SX},{ROAD_TOP} L{SX},{hy}"
    for i, x in enumerate(range(SX, SX + SWD + 1, 150)):
        d += f" Q{x + 75},{hy - (50 if i % 2 else 20)} {min(x + 150, SX + SWD)},{hy}"
    d += f" L{SX + SWD},{ROAD_TOP} Z"
    body.append(path(d, fill="#8CCB5E"))
    body.append(rect(SX, hy + 10, SWD, ROAD_TOP - hy - 10, fill="#6DBE45"))
    if lanes:
        return defs, body
    body += [path(round_rect_path(SX, ROAD_TOP, SWD, SHT - (ROAD_TOP - SY), 22, top=False),
                  fill=f"url(#{p}_road)"),
             rect(SX, ROAD_TOP, SWD, 8, fill="#4E9A2F")]
    for x in range(SX + 30, SX + SWD - 60, 130):
        body.append(rect(x, ROAD_TOP + 56, 70, 8, rx=4, fill="#F4F4F4"))
    return defs, body


def glass(p):
    return path(f"M{SX},{SY + 22} Q{SX},{SY} {SX + 22},{SY} L{SX + 360},{SY} L{SX + 120},{SY + SHT} "
                f"L{SX},{SY + SHT} Z", fill=f"url(#{p}_glass)")


def pad(x, y, size, tint, op_top, op_bottom, glyph, p, name):
    defs = [lin(f"{p}_{name}", [(0, tint, op_top), (1, tint, op_bottom)])]
    r = size * 0.16
    els = [path(round_rect_path(x, y, size, size, r), fill=f"url(#{p}_{name})"),
           path(round_rect_path(x, y, size, size, r), fill="none", stroke=WHITE, stroke_opacity=0.7,
                stroke_width=4)]
    cx = x + size / 2
    if glyph == "gas":
        for i in range(9):
            yy = y + 26 + i * (size - 52) / 8
            els.append(line(x + 18, yy, x + 30 + i * 3, yy, stroke=WHITE, stroke_opacity=0.7, stroke_width=4,
                            stroke_linecap="round"))
    else:
        els.append(circle(cx, y + size * 0.36, size * 0.17, fill="none", stroke=WHITE, stroke_opacity=0.75,
                          stroke_width=size * 0.06))
    return defs, els


def thumb(tx, ty, angle, ghost=False):
    """A thumb whose pad touches (tx, ty), coming in from below at `angle` degrees."""
    skin = "#F3C29E"
    edge = "#A86A48"
    shape = [path("M-50,30 C-52,-20 -32,-52 0,-52 C32,-52 52,-20 50,30 L58,420 L-58,420 Z", fill=skin,
                  stroke=edge, stroke_width=6, stroke_linejoin="round"),
             path("M-28,-6 C-28,-30 -14,-40 0,-40 C14,-40 28,-30 28,-6 L26,26 C12,32 -12,32 -26,26 Z",
                  fill="#FBE1D0", stroke=edge, stroke_opacity=0.6, stroke_width=3),
             path("M-36,110 C-16,120 16,120 36,110", fill="none", stroke=edge, stroke_opacity=0.6, stroke_width=4,
                  stroke_linecap="round"),
             path("M30,40 C40,120 44,220 46,400", fill="none", stroke="#D99A76", stroke_opacity=0.6,
                  stroke_width=10, stroke_linecap="round")]
    return g(shape, transform=f"translate({f(tx)},{f(ty)}) rotate({f(angle)}) translate(0,40)",
             opacity=0.35 if ghost else None)


def ripple(x, y):
    return [circle(x, y, 30, fill=WHITE, fill_opacity=0.35),
            circle(x, y, 48, fill="none", stroke=WHITE, stroke_opacity=0.8, stroke_width=5),
            circle(x, y, 70, fill="none", stroke=WHITE, stroke_opacity=0.4, stroke_width=4)]


def move_arrow(x, y0, y1, col="#FFD23F"):
    return [line(x, y0, x, y1 - 26, stroke="#0B0F1E", stroke_opacity=0.35, stroke_width=18, stroke_dasharray="4 22",
                 stroke_linecap="round", transform="translate(0,4)"),
            line(x, y0, x, y1 - 26, stroke=col, stroke_width=14, stroke_dasharray="4 22", stroke_linecap="round"),
            polygon([(x - 26, y1 - 30), (x + 26, y1 - 30), (x, y1)], fill=col, stroke="#7A4A00", stroke_width=4,
                    stroke_linejoin="round")]


def lift_arrow(cx, cy, r, a0, a1, col="#FFD23F"):
    """Curved arrow along a circle, head at a1."""
    ex = cx + r * math.cos(math.radians(a1))
    ey = cy + r * math.sin(math.radians(a1))
    sgn = 1 if a1 > a0 else -1
    tx, ty = -math.sin(math.radians(a1)) * sgn, math.cos(math.radians(a1)) * sgn
    nx, ny = -ty, tx
    head = [(ex + tx * 28, ey + ty * 28), (ex + nx * 20, ey + ny * 20), (ex - nx * 20, ey - ny * 20)]
    return [path(arc_path(cx, cy, r, a0, a1), fill="none", stroke="#7A4A00", stroke_width=16, stroke_linecap="round"),
            path(arc_path(cx, cy, r, a0, a1), fill="none", stroke=col, stroke_width=10, stroke_linecap="round"),
            polygon(head, fill=col, stroke="#7A4A00", stroke_width=4, stroke_linejoin="round")]


def speed_lines(x, y, n=4, ln=110):
    return [line(x - i * 18, y + i * 26, x - i * 18 - ln, y + i * 26, stroke=WHITE, stroke_opacity=0.8,
                 stroke_width=6, stroke_linecap="round") for i in range(n)]


def slide_throttle():
    p = "tu0"
    defs, body = phone_and_world(p)
    size = SHT * 0.7
    px, py = SX + SWD - size - 16, SY + 12
    d2, pad_g = pad(px, py, size, "#FF7A00", 0.08, 0.5, "gas", p, "gas")
    d3, pad_b = pad(SX + 16, SY + SHT - SHT * 0.4 - 130, SHT * 0.4, "#FF2A2A", 0.06, 0.2, "brake", p, "brk")
    defs += d2 + d3
    bx, by = SX + 230, ROAD_TOP + 40
    body += [g(pad_b, opacity=0.45)]
    body += speed_lines(bx - 40, by - 150)
    body += [place(bike_color(p, wheelie_transform(24)), bx, by, 1.05)]
    body += lift_arrow(bx, by, 300, -8, -34)
    body += pad_g
    tx = px + size / 2 + 20
    body += [thumb(tx, py + 90, -18, ghost=True)]
    body += move_arrow(tx - 90, py + 70, py + 250)
    body += ripple(tx, py + 250)
    body += [thumb(tx, py + 250, -18), glass(p)]
    return doc(SW, SH, defs, body)


def slide_brake():
    p = "tu1"
    defs, body = phone_and_world(p)
    size = SHT * 0.4
    px, py = SX + 24, SY + 40
    d2, pad_b = pad(px, py, size, "#FF2A2A", 0.12, 0.5, "brake", p, "brk")
    gs = SHT * 0.7
    d3, pad_g = pad(SX + SWD - gs - 16, SY + 12, gs, "#FF7A00", 0.05, 0.18, "gas", p, "gas")
    defs += d2 + d3
    body += [g(pad_g, opacity=0.45)]
    fx, fy = SX + 640, ROAD_TOP + 40
    s = 1.05
    body += speed_lines(fx - 330, fy - 120)
    body += [place(bike_color(p, stoppie_transform(22)), fx, fy, s, anchor=FRONT)]
    body += lift_arrow(fx, fy, 300, 188, 212)
    body += pad_b
    tx = px + size / 2
    body += [thumb(tx, py + size * 0.45, 14, ghost=True)]
    body += move_arrow(tx + 110, py + size * 0.4, py + size + 150)
    body += ripple(tx, py + size * 0.45 + 200)
    body += [thumb(tx, py + size * 0.45 + 200, 14), glass(p)]
    return doc(SW, SH, defs, body)


def plus_sign(x, y, s, col="#FFD23F"):
    d = (f"M{f(x - s * 0.18)},{f(y - s * 0.5)} h{f(s * 0.36)} v{f(s * 0.32)} h{f(s * 0.32)} v{f(s * 0.36)} "
         f"h{f(-s * 0.32)} v{f(s * 0.32)} h{f(-s * 0.36)} v{f(-s * 0.32)} h{f(-s * 0.32)} v{f(-s * 0.36)} "
         f"h{f(s * 0.32)} Z")
    return path(d, fill=col, stroke="#7A4A00", stroke_width=s * 0.08, stroke_linejoin="round")


def slide_balance():
    p = "tu2"
    defs, body = phone_and_world(p)
    defs += [lin(f"{p}_sf", [(0, "#FFF07A"), (1, "#FFA400")])]
    ang = 32
    bx, by = SX + 300, ROAD_TOP + 40
    s = 1.25
    # angle wedge between the road and the bike's axis
    r = 350
    body += [path(f"M{bx},{by} L{bx + r},{by} " + arc_path(bx, by, r, 0, -ang).replace("M", "L", 1) + " Z",
                  fill="#FFD23F", fill_opacity=0.28),
             path(arc_path(bx, by, r, -ang - 14, -ang + 8), fill="none", stroke="#6DBE45", stroke_width=22,
                  stroke_opacity=0.85),
             line(bx, by, bx + r + 60, by, stroke=WHITE, stroke_width=5, stroke_dasharray="16 12"),
             line(bx, by, bx + (r + 60) * math.cos(math.radians(ang)), by - (r + 60) * math.sin(math.radians(ang)),
                  stroke=WHITE, stroke_width=5, stroke_dasharray="16 12"),
             path(arc_path(bx, by, r, -ang, 0), fill="none", stroke="#FFD23F", stroke_width=9,
                  stroke_linecap="round")]
    body += speed_lines(bx - 30, by - 170)
    body += [place(bike_color(p, wheelie_transform(ang)), bx, by, s)]
    # the balance point marker on the arc
    mx = bx + r * math.cos(math.radians(-ang))
    my = by + r * math.sin(math.radians(-ang))
    body += [circle(mx, my, 20, fill=WHITE, stroke="#1B2440", stroke_width=5),
             circle(mx, my, 8, fill="#FF5E00")]
    # points flying off
    for x, y, sz, kind in ((SX + 560, SY + 80, 40, "star"), (SX + 670, SY + 130, 56, "plus"),
                           (SX + 790, SY + 70, 48, "star"), (SX + 850, SY + 190, 38, "plus"),
                           (SX + 470, SY + 46, 30, "plus")):
        body.append(line(x - 60, y + 50, x - 22, y + 18, stroke=WHITE, stroke_opacity=0.7, stroke_width=5,
                         stroke_linecap="round"))
        if kind == "plus":
            body.append(plus_sign(x, y, sz))
        else:
            body.append(polygon(star_points(x, y, sz * 0.6, sz * 0.3), fill=f"url(#{p}_sf)", stroke="#B86A00",
                                stroke_width=4, stroke_linejoin="round"))
    body.append(glass(p))
    return doc(SW, SH, defs, body)


def car(x, y, s, col, dark):
    """Side-view car, facing right, its wheels on y."""
    body = [ellipse(0, 0, 120, 10, fill="#000000", fill_opacity=0.25),
            path("M-110,-20 C-112,-50 -96,-56 -70,-58 L-44,-92 C-36,-102 -24,-104 -8,-104 L44,-104 "
                 "C60,-104 70,-98 80,-84 L96,-60 C116,-56 120,-44 118,-20 Z", fill=col, stroke="#141A30",
                 stroke_width=5, stroke_linejoin="round"),
            path("M-36,-60 L-18,-90 L12,-90 L12,-60 Z", fill="#BFE6FA", stroke="#141A30", stroke_width=3),
            path("M24,-60 L24,-90 L46,-90 C54,-90 60,-86 66,-78 L78,-60 Z", fill="#BFE6FA", stroke="#141A30",
                 stroke_width=3),
            rect(-108, -44, 226, 8, fill=dark, fill_opacity=0.6),
            ellipse(110, -44, 6, 8, fill="#FFF3B0"),
            rect(-112, -50, 8, 12, fill="#FF3B3B")]
    for wx in (-66, 66):
        body += [circle(wx, -20, 22, fill="#23272F", stroke="#141A30", stroke_width=4),
                 circle(wx, -20, 10, fill="#C9D0DC")]
    return g(body, transform=f"translate({f(x)},{f(y)}) scale({f(s)})")


def _head(x, y, dx, dy, size=26, col="#FFD23F"):
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    return polygon([(x + ux * size, y + uy * size), (x + nx * size * 0.7, y + ny * size * 0.7),
                    (x - nx * size * 0.7, y - ny * size * 0.7)], fill=col, stroke="#7A4A00", stroke_width=4,
                   stroke_linejoin="round")


def slide_freeplay():
    p = "tu3"
    defs, body = phone_and_world(p, lanes=True)
    bottom = SY + SHT
    # the road fills the lower part of the screen, far lanes at the top
    top = SY + 180
    lane_h = (bottom - top) / 4
    body += [path(round_rect_path(SX, top, SWD, bottom - top, 22, top=False), fill=f"url(#{p}_road)"),
             rect(SX, top, SWD, 8, fill="#F4F4F4"),
             rect(SX, top + 8, SWD, 6, fill="#000000", fill_opacity=0.2)]
    for i in range(1, 4):
        y = top + lane_h * i
        for x in range(SX + 20 - i * 30, SX + SWD - 60, 110):
            if x >= SX:
                body.append(rect(x, y - 3, 60, 6, rx=3, fill="#F4F4F4", fill_opacity=0.85))
    lane_y = [top + lane_h * (i + 0.82) for i in range(4)]
    body += [car(SX + 640, lane_y[0], 0.62, "#6DBE45", "#2E6A1A"),
             car(SX + 420, lane_y[2], 0.72, "#FFD23F", "#9A7A00"),
             car(SX + 760, lane_y[3], 0.78, "#7EC8F2", "#2F6F9A")]
    # the bike hops from lane 2 up to lane 1
    bx = SX + 215
    body.append(place(bike_color(p, None), bx, lane_y[1], 0.55))
    body.append(g([place(bike_color(p + "g", None), bx + 200, lane_y[0] - 2, 0.5)], opacity=0.4))
    defs += bike_defs(p + "g")
    body += [path(f"M{bx + 110},{lane_y[1] - 70} C{bx + 170},{lane_y[1] - 130} {bx + 230},{lane_y[0] - 130} "
                  f"{bx + 270},{lane_y[0] - 80}", fill="none", stroke="#FFD23F", stroke_width=10,
                  stroke_dasharray="14 12", stroke_linecap="round"),
             _head(bx + 270, lane_y[0] - 80, 40, 50)]
    # the up and down lane buttons stacked in the lower left corner, the up one pressed
    for cy, dy, hot in ((bottom - 160, -1, True), (bottom - 62, 1, False)):
        x, w, h = SX + 20, 126, 84
        body += [rect(x, cy - h / 2 + 6, w, h, rx=22, fill="#0E1530"),
                 rect(x, cy - h / 2, w, h, rx=22, fill="#4F6FD8" if hot else "#2F3F8F",
                      stroke="#141A30", stroke_width=4),
                 rect(x + 12, cy - h / 2 + 8, w - 24, 22, rx=11, fill=WHITE, fill_opacity=0.25)]
        cx = x + w / 2
        body += [polygon([(cx, cy + dy * 30), (cx - 28, cy - dy * 6), (cx + 28, cy - dy * 6)], fill=WHITE,
                         stroke=WHITE, stroke_width=6, stroke_linejoin="round"),
                 rect(cx - 9, cy + 2 if dy < 0 else cy - 28, 18, 26, rx=4, fill=WHITE)]
        if hot:
            body.append(rect(x - 8, cy - h / 2 - 8, w + 16, h + 16, rx=28, fill="none", stroke=WHITE,
                             stroke_opacity=0.8, stroke_width=5))
    body.append(glass(p))
    return doc(SW, SH, defs, body)


def all_slides():
    return {"tut0": slide_throttle(), "tut1": slide_brake(), "tut2": slide_balance(), "tut3": slide_freeplay()}
