#!/usr/bin/env python3
"""Writes the rider suit pictures (one design, six colourways) and their joint geometry.

    python3 tools/art/make_riders.py [assets_dir]

Every part is drawn with its joints at fixed points so the run-time IK rig can pin and
rotate the parts; the same geometry holds for every suit. Scale: 100 px = 1 world unit.
Only SVG features nanosvg reads are used (paths, circles, ellipses, linear gradients).
"""
import json
import math
import os
import sys

# Suit id -> (name, leather light, leather dark, stripe, second stripe, outline, glove/boot)
SUITS = [
    ("BLACK", "#3A3D45", "#18191E", "#E8362C", "#F4F4F4", "#0A0A0D", "#26272D"),
    ("RED", "#F0443A", "#B0201A", "#F4F4F4", "#1E1F24", "#5E0E0B", "#232429"),
    ("SILVER", "#E4E8EE", "#9AA2AF", "#1B2440", "#E8362C", "#3A404C", "#2A2D35"),
    ("GREEN", "#62CC45", "#2F8A22", "#F4F4F4", "#1E1F24", "#17450F", "#232429"),
    ("BLUE", "#3F82E8", "#1C4AA0", "#FFD23F", "#F4F4F4", "#0D2350", "#232429"),
    ("YELLOW", "#FFDD55", "#E6A400", "#1E1F24", "#F4F4F4", "#6B4A00", "#232429"),
]

VISOR_DARK = "#1B2440"
VISOR_LIGHT = "#4F6FA8"
SHINE = "#FFFFFF"
STROKE = 5  # a dark outline that still reads when the rider is a few dozen pixels tall

# Joint layout (px). Limbs are drawn pointing +x: proximal joint left, distal joint right,
# each joint at the centre of the limb's rounded end.
HIP = (36.0, 170.0)
TORSO_LEN = 88.6
TORSO_LEAN_DEG = 28.3  # forward lean of the hip->shoulder line from vertical
TORSO_W, TORSO_H = 148, 206
HELMET_SCALE = 1.42
BOOT_SCALE = 1.25

# Limbs are thick for their length: at phone sizes a thin limb reads as a line.
UPPERARM = dict(w=112, h=52, r0=23, r1=19, len=60)
FOREARM = dict(w=110, h=52, r0=19, r1=21, len=60)
THIGH = dict(w=150, h=68, r0=30, r1=25, len=85)
SHIN = dict(w=134, h=110, r0=25, r1=18, len=80)


def f(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def pts(seq):
    return " ".join(f"{f(x)},{f(y)}" for x, y in seq)


def shoulder_point():
    a = math.radians(TORSO_LEAN_DEG)
    return (HIP[0] + TORSO_LEN * math.sin(a), HIP[1] - TORSO_LEN * math.cos(a))


def torso_frame():
    """Maps (along, across) torso coordinates to picture px; +across is the chest side."""
    a = math.radians(TORSO_LEAN_DEG)
    u = (math.sin(a), -math.cos(a))
    n = (-u[1], u[0])

    def to_xy(al, ac):
        return (HIP[0] + al * u[0] + ac * n[0], HIP[1] + al * u[1] + ac * n[1])
    return to_xy


def pct(v):
    # nanosvg reads bare bounding-box numbers as pixels, so fractions go out as percentages.
    return f"{float(v) * 100:g}%"


def grad(gid, c0, c1, x2="0", y2="1"):
    return (f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{pct(x2)}" y2="{pct(y2)}">'
            f'<stop offset="0%" stop-color="{c0}"/><stop offset="100%" stop-color="{c1}"/>'
            f'</linearGradient>')


def svg(w, h, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{"".join(defs)}</defs>\n'
            + "\n".join(body) + "\n</svg>\n")


def capsule(x0, x1, y, r0, r1):
    """Horizontal tapered capsule: round ends centred on (x0, y) and (x1, y)."""
    return (f"M{f(x0)},{f(y - r0)} L{f(x1)},{f(y - r1)} "
            f"A{f(r1)},{f(r1)} 0 0 1 {f(x1)},{f(y + r1)} "
            f"L{f(x0)},{f(y + r0)} A{f(r0)},{f(r0)} 0 0 1 {f(x0)},{f(y - r0)} Z")


def band(x0, x1, y, half0, half1):
    """Straight stripe between x0 and x1, centred at y, half-widths half0 -> half1."""
    return (f"M{f(x0)},{f(y - half0)} L{f(x1)},{f(y - half1)} "
            f"L{f(x1)},{f(y + half1)} L{f(x0)},{f(y + half0)} Z")


def limb_joints(limb):
    y = limb["h"] / 2
    x0 = STROKE / 2 + 1.5 + limb["r0"]
    return (x0, y), (x0 + limb["len"], y)


def shade(c0, c1, t):
    """c0 moved t of the way to c1 (hex colours)."""
    a = [int(c0[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


def plain(suit):
    """The suit with its leather one plain colour: the dark tone only a light shade of it."""
    name, light, dark, stripe, stripe2, line, glove = suit
    return (name, light, shade(light, dark, 0.35), stripe, stripe2, line, glove)


def make_torso(sid, suit):
    name, light, dark, stripe, stripe2, line, glove = plain(suit)
    p = f"r{sid}t_"
    T = torso_frame()
    sh = shoulder_point()
    defs = [
        grad(p + "suit", light, dark, "1", "0.6"),
        grad(p + "hel", light, dark, "0.3", "1"),
        grad(p + "vis", VISOR_LIGHT, VISOR_DARK, "0.4", "1"),
        grad(p + "hump", light, dark, "0", "1"),
    ]
    body = []
    # Body shell: back line, rounded shoulder end, chest, rounded seat end around the hip.
    s0, s1 = T(0, -36), T(88.6, -35)
    c0, c1 = T(35, -42), T(65, -42)
    s2 = T(88.6, 34)
    c2, c3 = T(62, 46), T(28, 43)
    s3 = T(0, 36)
    shell = (f"M{pts([s0])} C{pts([c0, c1, s1])} A34.5,34.5 0 0 1 {pts([s2])} "
             f"C{pts([c2, c3, s3])} A36,36 0 0 1 {pts([s0])} Z")
    body.append(f'<path d="{shell}" fill="url(#{p}suit)" stroke="{line}" '
                f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    # Shadow along the back and under the belly for volume.
    sh_back = [T(6, -29), T(86, -28), T(86, -19), T(6, -20)]
    body.append(f'<polygon points="{pts(sh_back)}" fill="{dark}" opacity="0.45"/>')
    belly = [T(10, 22), T(70, 27), T(60, 36), T(18, 33)]
    body.append(f'<polygon points="{pts(belly)}" fill="{dark}" opacity="0.5"/>')
    # Racing stripes running hip to shoulder.
    st = [T(-10, -8), T(104, -10), T(104, 10), T(-10, 12)]
    body.append(f'<polygon points="{pts(st)}" fill="{stripe}"/>')
    # Aero hump behind the helmet.
    hc = T(96, -22)
    body.append(f'<ellipse cx="{f(hc[0])}" cy="{f(hc[1])}" rx="25" ry="18" '
                f'transform="rotate({f(-TORSO_LEAN_DEG - 10)} {f(hc[0])} {f(hc[1])})" '
                f'fill="url(#{p}hump)" stroke="{line}" stroke-width="{STROKE}"/>')
    hs = T(100, -27)
    body.append(f'<ellipse cx="{f(hs[0])}" cy="{f(hs[1])}" rx="12" ry="4" '
                f'transform="rotate({f(-TORSO_LEAN_DEG - 10)} {f(hs[0])} {f(hs[1])})" '
                f'fill="{stripe}"/>')
    # Neck collar.
    nk = (sh[0] + 15, sh[1] - 24)
    body.append(f'<ellipse cx="{f(nk[0])}" cy="{f(nk[1])}" rx="17" ry="13" fill="{glove}" '
                f'stroke="{line}" stroke-width="{STROKE}"/>')
    # Helmet: upright, looking ahead.
    cx, cy = sh[0] + 24, sh[1] - 46
    R = 28
    body.append(f'<g transform="translate({f(cx)},{f(cy)}) scale({HELMET_SCALE}) '
                f'translate({f(-cx)},{f(-cy)})">')
    helmet = (f"M{f(cx - 21)},{f(cy + 20)} "
              f"C{f(cx - 33)},{f(cy + 4)} {f(cx - 30)},{f(cy - 26)} {f(cx - 4)},{f(cy - R)} "
              f"C{f(cx + 18)},{f(cy - 29)} {f(cx + 30)},{f(cy - 12)} {f(cx + 30)},{f(cy + 4)} "
              f"L{f(cx + 31)},{f(cy + 15)} C{f(cx + 31)},{f(cy + 24)} {f(cx + 24)},{f(cy + 28)} "
              f"{f(cx + 14)},{f(cy + 28)} L{f(cx - 4)},{f(cy + 27)} Z")
    body.append(f'<path d="{helmet}" fill="url(#{p}hel)" stroke="{line}" '
                f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    # Stripe over the shell, front to back.
    hstripe = (f"M{f(cx - 27)},{f(cy - 4)} C{f(cx - 20)},{f(cy - 22)} {f(cx + 2)},{f(cy - 27)} "
               f"{f(cx + 16)},{f(cy - 22)} L{f(cx + 20)},{f(cy - 16)} "
               f"C{f(cx + 4)},{f(cy - 20)} {f(cx - 16)},{f(cy - 14)} {f(cx - 24)},{f(cy + 4)} Z")
    body.append(f'<path d="{hstripe}" fill="{stripe}"/>')
    # Shadow along the helmet's lower back edge.
    hshadow = (f"M{f(cx - 21)},{f(cy + 20)} C{f(cx - 28)},{f(cy + 10)} {f(cx - 29)},{f(cy)} "
               f"{f(cx - 28)},{f(cy - 6)} C{f(cx - 22)},{f(cy + 8)} {f(cx - 12)},{f(cy + 18)} "
               f"{f(cx - 4)},{f(cy + 27)} Z")
    body.append(f'<path d="{hshadow}" fill="{dark}" opacity="0.55"/>')
    # Visor and its reflection.
    visor = (f"M{f(cx + 2)},{f(cy - 10)} C{f(cx + 12)},{f(cy - 14)} {f(cx + 24)},{f(cy - 12)} "
             f"{f(cx + 30)},{f(cy - 4)} L{f(cx + 31)},{f(cy + 9)} L{f(cx + 8)},{f(cy + 9)} "
             f"C{f(cx + 2)},{f(cy + 9)} {f(cx)},{f(cy + 4)} {f(cx)},{f(cy)} Z")
    body.append(f'<path d="{visor}" fill="url(#{p}vis)" stroke="{line}" '
                f'stroke-width="2.5" stroke-linejoin="round"/>')
    body.append(f'<path d="M{f(cx + 8)},{f(cy - 6)} L{f(cx + 22)},{f(cy - 7)} '
                f'L{f(cx + 18)},{f(cy - 3)} L{f(cx + 7)},{f(cy - 2)} Z" '
                f'fill="{SHINE}" opacity="0.55"/>')
    # Chin bar vent.
    body.append(f'<path d="M{f(cx + 14)},{f(cy + 16)} L{f(cx + 26)},{f(cy + 16)}" '
                f'stroke="{line}" stroke-width="2.5" stroke-linecap="round"/>')
    # Shell highlight.
    body.append(f'<path d="M{f(cx - 16)},{f(cy - 18)} C{f(cx - 10)},{f(cy - 24)} '
                f'{f(cx - 2)},{f(cy - 25)} {f(cx + 6)},{f(cy - 24)}" fill="none" '
                f'stroke="{SHINE}" stroke-width="3" stroke-linecap="round" opacity="0.6"/>')
    body.append('</g>')
    return svg(TORSO_W, TORSO_H, defs, body)


def make_upperarm(sid, suit):
    name, light, dark, stripe, stripe2, line, glove = plain(suit)
    p = f"r{sid}ua_"
    s = UPPERARM
    (x0, y), (x1, _) = limb_joints(s)
    defs = [grad(p + "suit", light, dark)]
    body = [
        f'<path d="{capsule(x0, x1, y, s["r0"], s["r1"])}" fill="url(#{p}suit)" '
        f'stroke="{line}" stroke-width="{STROKE}" stroke-linejoin="round"/>',
        f'<path d="{band(x0 + 2, x1, y + 1, 3, 2.5)}" fill="{stripe}"/>',
        f'<path d="{band(x0 + 4, x1 - 4, y + 7, 2.5, 2)}" fill="{dark}" opacity="0.5"/>',
        # Shoulder armour pad.
        f'<ellipse cx="{f(x0 + 3)}" cy="{f(y)}" rx="14" ry="11" fill="{dark}" '
        f'stroke="{line}" stroke-width="2.5"/>',
        f'<path d="M{f(x0 - 6)},{f(y - 3)} L{f(x0 + 12)},{f(y - 3)}" stroke="{stripe}" '
        f'stroke-width="3" stroke-linecap="round"/>',
    ]
    return svg(s["w"], s["h"], defs, body)


def make_forearm(sid, suit):
    name, light, dark, stripe, stripe2, line, glove = plain(suit)
    p = f"r{sid}fa_"
    s = FOREARM
    (x0, y), (x1, _) = limb_joints(s)
    defs = [grad(p + "suit", light, dark), grad(p + "glv", "#4A4C55", glove)]
    wrist = x1 - 14
    body = [
        f'<path d="{capsule(x0, wrist, y, s["r0"], 9)}" fill="url(#{p}suit)" '
        f'stroke="{line}" stroke-width="{STROKE}" stroke-linejoin="round"/>',
        f'<path d="{band(x0, wrist, y + 1, 2.5, 2)}" fill="{stripe}"/>',
        # Elbow slider.
        f'<circle cx="{f(x0)}" cy="{f(y)}" r="8" fill="{dark}" stroke="{line}" stroke-width="2"/>',
        # Gauntlet cuff, then the fist closed round the grip (centred on the distal joint).
        f'<path d="M{f(wrist - 12)},{f(y - 10)} L{f(wrist + 2)},{f(y - 11)} '
        f'L{f(wrist + 2)},{f(y + 11)} L{f(wrist - 12)},{f(y + 10)} Z" fill="url(#{p}glv)" '
        f'stroke="{line}" stroke-width="2.5" stroke-linejoin="round"/>',
        f'<circle cx="{f(x1)}" cy="{f(y)}" r="{s["r1"]}" fill="url(#{p}glv)" '
        f'stroke="{line}" stroke-width="{STROKE}"/>',
        # Knuckle guard in the stripe colour.
        f'<path d="M{f(x1 - 6)},{f(y - 11)} C{f(x1 + 4)},{f(y - 12)} {f(x1 + 10)},{f(y - 6)} '
        f'{f(x1 + 11)},{f(y + 1)}" fill="none" stroke="{stripe}" stroke-width="4" '
        f'stroke-linecap="round"/>',
        f'<path d="M{f(x1 - 4)},{f(y + 2)} L{f(x1 + 6)},{f(y + 2)}" stroke="#000000" '
        f'stroke-width="2" stroke-linecap="round" opacity="0.45"/>',
    ]
    return svg(s["w"], s["h"], defs, body)


def make_thigh(sid, suit):
    name, light, dark, stripe, stripe2, line, glove = plain(suit)
    p = f"r{sid}th_"
    s = THIGH
    (x0, y), (x1, _) = limb_joints(s)
    defs = [grad(p + "suit", light, dark)]
    body = [
        f'<path d="{capsule(x0, x1, y, s["r0"], s["r1"])}" fill="url(#{p}suit)" '
        f'stroke="{line}" stroke-width="{STROKE}" stroke-linejoin="round"/>',
        f'<path d="{band(x0 - 6, x1 - 2, y + 11, 4, 3)}" fill="{dark}" opacity="0.5"/>',
        f'<path d="{band(x0 - 8, x1 + 2, y - 2, 4, 3.5)}" fill="{stripe}"/>',
        f'<path d="{band(x0 - 6, x1, y + 5, 1.6, 1.4)}" fill="{stripe2}"/>',
    ]
    return svg(s["w"], s["h"], defs, body)


def make_shin(sid, suit):
    name, light, dark, stripe, stripe2, line, glove = plain(suit)
    p = f"r{sid}sh_"
    s = SHIN
    (x0, y), (x1, _) = limb_joints(s)
    defs = [grad(p + "suit", light, dark), grad(p + "boot", "#50535C", glove, "1", "0")]
    body = []
    # Leather over the knee down to the boot top.
    body.append(f'<path d="{capsule(x0, x1 - 32, y, s["r0"], 14)}" fill="url(#{p}suit)" '
                f'stroke="{line}" stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body.append(f'<path d="{band(x0, x1 - 34, y - 2, 3, 3)}" fill="{stripe}"/>')
    # Boot. Local frame: +x is "down the leg", -y is "toward the toe" (see geometry.json).
    ax, ay = x1, y
    body.append(f'<g transform="translate({f(ax)},{f(ay)}) scale({BOOT_SCALE}) '
                f'translate({f(-ax)},{f(-ay)})">')
    boot = (f"M{f(ax - 42)},{f(ay - 13)} "              # shaft top, shin front
            f"L{f(ax - 12)},{f(ay - 13)} "               # instep
            f"C{f(ax - 8)},{f(ay - 22)} {f(ax - 6)},{f(ay - 30)} {f(ax - 3)},{f(ay - 34)} "
            f"C{f(ax)},{f(ay - 38)} {f(ax + 11)},{f(ay - 38)} {f(ax + 13)},{f(ay - 33)} "  # toe
            f"L{f(ax + 13)},{f(ay + 11)} "              # sole, toe to heel
            f"C{f(ax + 13)},{f(ay + 15)} {f(ax + 8)},{f(ay + 16)} {f(ax + 2)},{f(ay + 15)} "
            f"L{f(ax - 42)},{f(ay + 13)} Z")
    body.append(f'<path d="{boot}" fill="url(#{p}boot)" stroke="{line}" '
                f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    # Sole band, toe slider and buckle straps.
    body.append(f'<path d="M{f(ax + 7)},{f(ay - 34)} L{f(ax + 13)},{f(ay - 33)} '
                f'L{f(ax + 13)},{f(ay + 11)} C{f(ax + 13)},{f(ay + 14)} {f(ax + 10)},{f(ay + 15)} '
                f'{f(ax + 7)},{f(ay + 15)} Z" fill="#111216"/>')
    body.append(f'<path d="M{f(ax - 5)},{f(ay - 32)} C{f(ax - 1)},{f(ay - 36)} '
                f'{f(ax + 4)},{f(ay - 37)} {f(ax + 7)},{f(ay - 35)}" fill="none" '
                f'stroke="{stripe}" stroke-width="4" stroke-linecap="round"/>')
    for off in (34, 22):
        body.append(f'<path d="M{f(ax - off)},{f(ay - 12)} L{f(ax - off + 4)},{f(ay + 12)}" '
                    f'stroke="{stripe}" stroke-width="3.5" stroke-linecap="round"/>')
    body.append(f'<circle cx="{f(ax)}" cy="{f(ay)}" r="4" fill="{dark}" opacity="0.8"/>')
    body.append('</g>')
    # Knee slider over the joint.
    body.append(f'<ellipse cx="{f(x0 + 2)}" cy="{f(y)}" rx="13" ry="11" fill="{dark}" '
                f'stroke="{line}" stroke-width="2.5"/>')
    body.append(f'<path d="M{f(x0 - 4)},{f(y)} L{f(x0 + 8)},{f(y)}" stroke="{stripe2}" '
                f'stroke-width="3" stroke-linecap="round"/>')
    return svg(s["w"], s["h"], defs, body)


def limb_geometry(limb):
    (x0, y), (x1, _) = limb_joints(limb)
    return {"w": limb["w"], "h": limb["h"], "len": limb["len"],
            "prox": [round(x0, 1), round(y, 1)], "dist": [round(x1, 1), round(y, 1)]}


def geometry():
    sh = shoulder_point()
    geo = {
        "units_px": 100,
        "torso": {"w": TORSO_W, "h": TORSO_H, "hip": [HIP[0], HIP[1]],
                  "shoulder": [round(sh[0], 1), round(sh[1], 1)], "lean_deg": TORSO_LEAN_DEG},
        "upperarm": limb_geometry(UPPERARM),
        "forearm": limb_geometry(FOREARM),
        "thigh": limb_geometry(THIGH),
        "shin": dict(limb_geometry(SHIN), toe="-y", sole="+x"),
        "files": {},
    }
    for sid, suit in enumerate(SUITS):
        geo["files"][suit[0]] = {
            part: f"riders/{part}{sid}.svg"
            for part in ("torso", "upperarm", "forearm", "thigh", "shin")
        }
    return geo


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    out = os.path.join(assets, "riders")
    os.makedirs(out, exist_ok=True)
    makers = {"torso": make_torso, "upperarm": make_upperarm, "forearm": make_forearm,
              "thigh": make_thigh, "shin": make_shin}
    for sid, suit in enumerate(SUITS):
        for part, make in makers.items():
            with open(os.path.join(out, f"{part}{sid}.svg"), "w", encoding="utf-8") as fh:
                fh.write(make(sid, suit))
    with open(os.path.join(out, "geometry.json"), "w", encoding="utf-8") as fh:
        json.dump(geometry(), fh, indent=2)
        fh.write("\n")


if __name__ == "__main__":
    main()
