"""The balance gauge: a dial of the bike's pitch with the scoring bands, and the pieces the game
turns over it (needle, balance mark, the loop-over and nose-over limits, the top band's glow).

Every piece is the whole dial's square, drawn at 0 degrees (pointing right, the bike level), so
the game turns each one about the centre. Pitch is counter-clockwise, nose up."""
import math

from svgkit import circle, doc, lin, line, path, polygon, rad, WHITE

S = 240          # picture side
C = S / 2        # centre
R = 90           # band radius
BAND_W = 18

# (from, to, colour) in degrees of pitch; they follow the scoring multipliers
NOSE_UP = [(0, 20, "#5C6785"), (20, 50, "#45B4F0"), (50, 60, "#FFD23F"), (60, 150, "#5EE07A")]
NOSE_DOWN = [(-40, 0, "#A99BF5"), (-60, -40, "#B67CF2"), (-110, -60, "#D85CEB")]
TOP_GLOW = "#9CFFB0"


def at(r, pitch):
    a = math.radians(pitch)
    return C + r * math.cos(a), C - r * math.sin(a)


def arc(r, p0, p1):
    """Arc between two pitches (screen angles are the pitch negated)."""
    x0, y0 = at(r, p0)
    x1, y1 = at(r, p1)
    large = 1 if abs(p1 - p0) > 180 else 0
    return f"M{x0:.2f},{y0:.2f} A{r},{r} 0 {large} 0 {x1:.2f},{y1:.2f}"


def dial(pfx):
    defs = [rad(f"{pfx}_face", [(0, "#2E3A6B"), (0.75, "#1B2440"), (1, "#0C1122")], 0.5, 0.45, 0.6),
            lin(f"{pfx}_rim", [(0, "#E4E9F4"), (1, "#596276")])]
    body = [circle(C, C + 4, 116, fill="#000000", fill_opacity=0.3),
            circle(C, C, 116, fill=f"url(#{pfx}_rim)"),
            circle(C, C, 110, fill=f"url(#{pfx}_face)", fill_opacity=0.92)]
    for p0, p1, col in NOSE_UP + NOSE_DOWN:
        body.append(path(arc(R, p0, p1 + 0.4), fill="none", stroke=col, stroke_width=BAND_W))
    # band edges and the level line
    for p in (0, 20, 50, 60, 90, -40, -60):
        x0, y0 = at(R - BAND_W / 2 - 6, p)
        x1, y1 = at(R + BAND_W / 2 + 4, p)
        major = p in (0, 60)
        body.append(line(x0, y0, x1, y1, stroke=WHITE, stroke_opacity=0.9 if major else 0.6,
                         stroke_width=4 if major else 2.5, stroke_linecap="round"))
    # the road under the bike, for orientation
    body.append(line(C - 30, C + 40, C + 62, C + 40, stroke=WHITE, stroke_opacity=0.25, stroke_width=4,
                     stroke_linecap="round"))
    return doc(S, S, defs, body)


def needle(pfx):
    tip = R + 4
    body = [polygon([(C, C - 7), (C + tip, C - 2), (C + tip, C + 2), (C, C + 7)], fill="#0A0E1C",
                    fill_opacity=0.6, transform="translate(0,3)"),
            polygon([(C, C - 6), (C + tip, C - 1.5), (C + tip, C + 1.5), (C, C + 6)], fill=WHITE),
            polygon([(C + tip - 26, C - 2.6), (C + tip, C - 1.5), (C + tip, C + 1.5), (C + tip - 26, C + 2.6)],
                    fill="#FF8A00"),
            circle(C, C, 13, fill="#0A0E1C", stroke="#8EA3F0", stroke_width=3),
            circle(C, C, 5, fill="#FF8A00")]
    return doc(S, S, [], body)


def balance_mark(pfx):
    """A notch pointing in at the band from outside: where the weight is over the axle."""
    r0, r1 = R + BAND_W / 2 + 2, R + BAND_W / 2 + 20
    body = [polygon([(C + r0, C), (C + r1, C - 10), (C + r1, C + 10)], fill="#FFFFFF",
                    stroke="#0A0E1C", stroke_width=2.5),
            line(C + R - BAND_W / 2, C, C + R + BAND_W / 2, C, stroke=WHITE, stroke_width=3)]
    return doc(S, S, [], body)


def red_zone(p0, p1):
    """A red edge at 0 degrees with red over the band from p0 to p1."""
    body = [path(arc(R, p0, p1), fill="none", stroke="#FF3B2F", stroke_width=BAND_W + 4)]
    x0, y0 = at(R - BAND_W / 2 - 8, 0)
    x1, y1 = at(R + BAND_W / 2 + 8, 0)
    body.append(line(x0, y0, x1, y1, stroke="#FF3B2F", stroke_width=6, stroke_linecap="round"))
    return doc(S, S, [], body)


def limit(pfx):
    """The loop-over limit, red past it to the dial's end whatever the bike (loop-over angles run
    from about 90 to 145 degrees)."""
    return red_zone(0, 100)


def nose_limit(pfx):
    """The nose-over limit, its mirror: red under the band past it to the dial's end (nose-over
    angles lie near 75 degrees)."""
    return red_zone(-40, 0)


def glow(pfx):
    """The top band lit, with a soft halo; the game fades it in and out."""
    lo, hi = NOSE_UP[-1][0], NOSE_UP[-1][1]
    body = [path(arc(R, lo, hi), fill="none", stroke=TOP_GLOW, stroke_opacity=0.18, stroke_width=BAND_W + 26,
                 stroke_linecap="round"),
            path(arc(R, lo, hi), fill="none", stroke=TOP_GLOW, stroke_opacity=0.35, stroke_width=BAND_W + 12,
                 stroke_linecap="round"),
            path(arc(R, lo, hi), fill="none", stroke="#E9FFEE", stroke_opacity=0.9, stroke_width=BAND_W - 6,
                 stroke_linecap="round")]
    return doc(S, S, [], body)


def all_gauge():
    return {"gauge_dial": dial("gd"), "gauge_needle": needle("gn"), "gauge_balance": balance_mark("gb"),
            "gauge_limit": limit("gl"), "gauge_nose_limit": nose_limit("gnl"),
            "gauge_glow": glow("gg")}
