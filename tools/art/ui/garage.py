"""The garage and shop: the workshop backdrop, the turntable podium and the suit stand."""
import random

from svgkit import circle, doc, ellipse, g, lin, line, path, polygon, rad, rect, f, WHITE

# The backdrop is wide enough for a 20:9 phone; narrower screens see its middle.
BW, BH = 2400, 1080
FLOOR_Y = 800  # where the back wall meets the floor, backdrop pixels


def _door(x, y, w, h):
    """A roll-up door: a frame and horizontal slats, half open onto a dusk sky."""
    out = [rect(x - 14, y - 14, w + 28, h + 14, rx=6, fill="#0A0E1E"),
           rect(x, y, w, h, fill="url(#gar_dusk)")]
    open_to = y + h * 0.42
    for i in range(9):
        out.append(rect(x + 60 + i * 70, open_to - 60 - (i % 3) * 18, 40, 60 + (i % 3) * 18, fill="#161C38",
                        fill_opacity=0.8))
    out.append(rect(x, y, w, open_to - y, fill="url(#gar_slat)"))
    for sy in range(int(y) + 24, int(open_to), 30):
        out.append(rect(x, sy, w, 4, fill="#0D1230", fill_opacity=0.55))
    out.append(rect(x, open_to - 10, w, 14, fill="#3A4A8C"))
    out.append(rect(x, open_to + 4, w, 6, fill="#000000", fill_opacity=0.35))
    return out


def _tool_board(x, y, rng):
    """A pegboard with the silhouettes of tools."""
    out = [rect(x, y, 360, 240, rx=10, fill="#222C52"),
           rect(x + 8, y + 8, 344, 224, rx=6, fill="#1B2446")]
    for row in range(7):
        for col in range(11):
            out.append(circle(x + 24 + col * 31, y + 24 + row * 31, 2.6, fill="#0E1430"))
    ink = "#7EC8F2"
    # wrenches
    for i in range(4):
        wx = x + 40 + i * 34
        out.append(rect(wx - 5, y + 60, 10, 100 + i * 12, rx=5, fill=ink, fill_opacity=0.5))
        out.append(circle(wx, y + 60, 14, fill=ink, fill_opacity=0.5))
        out.append(circle(wx, y + 54, 7, fill="#1B2446"))
    # a hammer and a pair of pliers
    out.append(rect(x + 200, y + 50, 16, 150, rx=6, fill="#FF8A00", fill_opacity=0.55))
    out.append(rect(x + 176, y + 40, 64, 28, rx=5, fill=ink, fill_opacity=0.5))
    out.append(path(f"M{x + 280},{y + 60} L{x + 300},{y + 200} L{x + 310},{y + 200} L{x + 296},{y + 60} Z "
                    f"M{x + 320},{y + 60} L{x + 300},{y + 200} L{x + 290},{y + 200} L{x + 306},{y + 60} Z",
                    fill=ink, fill_opacity=0.45))
    return out


def bg_garage():
    rng = random.Random(23)
    p = "gar"
    defs = [lin(f"{p}_wall", [(0, "#0B1026"), (0.6, "#18214A"), (1, "#222D5C")]),
            lin(f"{p}_floor", [(0, "#1A2144"), (1, "#070A18")]),
            lin(f"{p}_dusk", [(0, "#3A2A6E"), (0.6, "#C24E78"), (1, "#FF8A3D")]),
            lin(f"{p}_slat", [(0, "#2E3A70"), (1, "#24305E")]),
            lin(f"{p}_cone", [(0, "#FFF3D0", 0.22), (1, "#FFF3D0", 0)]),
            rad(f"{p}_pool", [(0, "#8EA3F0", 0.35), (0.55, "#4A5CA6", 0.12), (1, "#4A5CA6", 0)], 0, 0, 1,
                user=True),
            rad(f"{p}_vig", [(0, "#04060E", 0), (0.62, "#04060E", 0), (1, "#04060E", 0.7)], BW / 2, BH / 2,
                1400, user=True)]
    body = [rect(0, 0, BW, FLOOR_Y, fill=f"url(#{p}_wall)")]
    # wall panels and a steel beam along the top
    for x in range(0, BW, 300):
        body.append(rect(x, 120, 4, FLOOR_Y - 120, fill="#0A0E20", fill_opacity=0.6))
    body += [rect(0, 90, BW, 40, fill="#10162E"), rect(0, 126, BW, 6, fill="#3A4A8C", fill_opacity=0.6)]
    for x in range(40, BW, 160):
        body.append(circle(x, 110, 5, fill="#3A4A8C"))
    body += _door(820, 210, 760, 590)
    body += _tool_board(180, 300, rng)
    body += _tool_board(1860, 300, rng)
    # shelves with tyres and cans
    for sx in (150, 1830):
        body.append(rect(sx, 610, 420, 14, fill="#2E3A70"))
        for i in range(3):
            cx = sx + 70 + i * 110
            body += [circle(cx, 560, 48, fill="#0C1022"), circle(cx, 560, 24, fill="#222C52")]
        body.append(rect(sx + 340, 560, 50, 50, rx=6, fill="#FF8A00", fill_opacity=0.6))
    # the floor, with perspective lines toward the door
    body.append(rect(0, FLOOR_Y, BW, BH - FLOOR_Y, fill=f"url(#{p}_floor)"))
    body.append(rect(0, FLOOR_Y, BW, 4, fill="#8EA3F0", fill_opacity=0.25))
    for i in range(-8, 9):
        x0 = BW / 2 + i * 120
        x1 = BW / 2 + i * 420
        body.append(line(x0, FLOOR_Y, x1, BH, stroke="#8EA3F0", stroke_opacity=0.06, stroke_width=3))
    for y in (850, 920, 1010):
        body.append(rect(0, y, BW, 2, fill="#8EA3F0", fill_opacity=0.05))
    # lamps and their light on the middle of the floor
    for lx in (BW / 2 - 330, BW / 2 + 330):
        body += [rect(lx - 70, 132, 140, 16, rx=6, fill="#2E3A70"),
                 rect(lx - 60, 146, 120, 8, rx=4, fill="#FFF3D0", fill_opacity=0.9),
                 polygon([(lx - 60, 154), (lx + 60, 154), (lx + 330, FLOOR_Y + 120), (lx - 330, FLOOR_Y + 120)],
                         fill=f"url(#{p}_cone)")]
    body.append(g([circle(0, 0, 1, fill=f"url(#{p}_pool)")],
                  transform=f"translate({BW / 2},{FLOOR_Y + 110}) scale(900,170)"))
    # dust in the light
    for _ in range(40):
        body.append(circle(rng.uniform(BW / 2 - 600, BW / 2 + 600), rng.uniform(170, FLOOR_Y),
                           rng.uniform(1.2, 3), fill=WHITE, fill_opacity=rng.uniform(0.08, 0.3)))
    body.append(rect(0, 0, BW, BH, fill=f"url(#{p}_vig)"))
    return doc(BW, BH, defs, body)


def podium():
    """A turntable, seen a little from above: its top is the ellipse at the picture's top."""
    p = "pod"
    w, h = 1000, 250
    cx, top, rx, ry = w / 2, 60, 480, 56
    defs = [lin(f"{p}_side", [(0, "#2E3A70"), (0.5, "#1B2440"), (1, "#10162B")], 0, 0, 1, 0),
            lin(f"{p}_top", [(0, "#3A4A8C"), (1, "#222C52")]),
            rad(f"{p}_glow", [(0, "#FFB347", 0.5), (1, "#FF8A00", 0)], 0, 0, 1, user=True)]
    depth = 110
    body = [g([circle(0, 0, 1, fill="#000000", fill_opacity=0.45)],
              transform=f"translate({cx},{top + depth + 40}) scale({rx + 10},{ry * 0.9})"),
            path(f"M{cx - rx},{top} L{cx - rx},{top + depth} A{rx},{ry} 0 0 0 {cx + rx},{top + depth} "
                 f"L{cx + rx},{top} Z", fill=f"url(#{p}_side)"),
            path(f"M{cx - rx},{top + 36} A{rx},{ry} 0 0 0 {cx + rx},{top + 36}", fill="none", stroke="#FF8A00",
                 stroke_width=7, stroke_opacity=0.85),
            path(f"M{cx - rx},{top + 50} A{rx},{ry} 0 0 0 {cx + rx},{top + 50}", fill="none", stroke="#FFD23F",
                 stroke_width=2, stroke_opacity=0.5),
            ellipse(cx, top, rx, ry, fill=f"url(#{p}_top)"),
            ellipse(cx, top, rx - 40, ry - 6, fill="none", stroke="#7EC8F2", stroke_opacity=0.25, stroke_width=3),
            ellipse(cx, top, rx, ry, fill="none", stroke="#8EA3F0", stroke_opacity=0.5, stroke_width=4),
            g([circle(0, 0, 1, fill=f"url(#{p}_glow)")], transform=f"translate({cx},{top}) scale({rx * 0.8},{ry * 0.7})")]
    for i in range(12):
        x = cx - rx + 60 + i * (2 * rx - 120) / 11
        body.append(rect(x - 3, top + 70, 6, 24, rx=3, fill="#7EC8F2", fill_opacity=0.2))
    return doc(w, h, defs, body)


def suit_stand():
    """A display stand that the rider sits on in the shop: a padded seat on a pole."""
    p = "std"
    w, h = 200, 500
    defs = [lin(f"{p}_pole", [(0, "#8EA3F0"), (0.5, "#3A4A8C"), (1, "#1B2440")], 0, 0, 1, 0),
            lin(f"{p}_pad", [(0, "#FF9A1F"), (1, "#E05A00")])]
    body = [rect(w / 2 - 12, 40, 24, h - 80, fill=f"url(#{p}_pole)"),
            ellipse(w / 2, h - 36, 80, 18, fill="#2E3A70"),
            rect(w / 2 - 80, h - 40, 160, 12, rx=6, fill="#1B2440"),
            rect(w / 2 - 70, 10, 140, 40, rx=18, fill=f"url(#{p}_pad)"),
            rect(w / 2 - 60, 14, 120, 8, rx=4, fill=WHITE, fill_opacity=0.3)]
    return doc(w, h, defs, body)


def all_garage():
    return {"bg_garage": bg_garage(), "podium": podium(), "suit_stand": suit_stand()}
