#!/usr/bin/env python3
"""Writes the chapter scenery SVGs into assets/scenery/<chapter>/.

Usage: make_scenery.py [--out DIR] [--preview DIR]
--preview also writes a mock ride screen per chapter (not game assets).
Scale: 100 SVG px = 1 world unit; every piece's base is its bottom edge.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import compose  # noqa: E402
import lock  # noqa: E402
import village, country, town, riverside, night  # noqa: E402,E401

CHAPTERS = [('village', village), ('country', country), ('town', town), ('riverside', riverside), ('night', night)]

# Where each layer's base sits on the ride screen (world y). Wire tiles hang
# from a pole's crossarm: top edge WIRE_DROP units below the pole's top.
LAYOUT = {
    'far': -15.4, 'mill': -15.0, 'houses': -15.0, 'grass': -16.1, 'pole': -15.2,
    'fence': -15.4, 'lamp': -15.75, 'objects': -15.6, 'road': -20.0, 'marking': -18.3,
}
POLE_SPACING = 25.0
WIRE_DROP = 0.3


def build(mod):
    out = {}
    out['sky'] = mod.sky()
    out['far'] = mod.far()
    for i in range(4):
        out['house%d' % i] = getattr(mod, 'house%d' % i)()
        out['object%d' % i] = getattr(mod, 'object%d' % i)()
    for name in ('fence', 'lamp', 'pole', 'grass', 'road', 'marking'):
        out[name] = getattr(mod, name)()
    if hasattr(mod, 'wires'):
        out['wires'] = mod.wires()
    if hasattr(mod, 'mill'):
        t, r, hub = mod.mill()
        out['mill_tower'], out['mill_rotor'] = t, r
        out['_hub'] = hub
    return out


def layout(mod):
    lay = dict(LAYOUT)
    lay.update(getattr(mod, 'LAYOUT', {}))
    return lay


def ride_screen(slug, mod, art):
    """A mock of the ride camera: 71.1 x 40 units centred on the origin."""
    lay = layout(mod)
    sc = compose.Scene(1920, 1080, 'mock_' + slug, -35.55, 20.0, 71.1)
    sc.backdrop(art['sky'])
    sc.strip(art['far'], lay['far'], -40.0)
    if 'mill_tower' in art:
        t, r, hub = art['mill_tower'], art['mill_rotor'], art['_hub']
        tx = 14.0
        sc.put(t, tx, lay['mill'], anchor='centre')
        hx = tx - t.w / 200 + hub[0] / 100
        hy = lay['mill'] + (t.h - hub[1]) / 100
        sc.put_centre(r, hx, hy, rotate=-25)
    for i, x in enumerate([-33.0, -14.0, 25.0]):
        sc.put(art['house%d' % ((i * 3 + 1) % 4)], x, lay['houses'])
    sc.put(art['house0'], 2.0, lay['houses'])
    sc.strip(art['grass'], lay['grass'], -40.0)
    for k in range(-2, 3):
        px = k * POLE_SPACING + 6
        if 'wires' in art:
            w = art['wires']
            sc.put(w, px, lay['pole'] + 9.0 - WIRE_DROP - w.h / 100)
        sc.put(art['pole'], px, lay['pole'], anchor='centre')
    sc.strip(art['fence'], lay['fence'], -40.0)
    for k in range(-3, 4):
        sc.put(art['lamp'], k * 15 + 3, lay['lamp'], anchor='centre')
    for i, x in enumerate([-27.0, -20.0, -9.0, 12.0, 20.0, 31.0]):
        sc.put(art['object%d' % (i % 4)], x, lay['objects'], anchor='centre')
    sc.strip(art['road'], lay['road'], -40.0)
    for k in range(-4, 5):
        sc.put(art['marking'], k * 9.0, lay['marking'])
    # stand-in bike for scale: wheels touch y = -16.3
    b = sc.s
    for wx in (-7.2, -2.8):
        X, Y = sc.px(wx, -15.25)
        b.circle(X, Y, 1.05 * sc.k, '#1B1B1F')
        b.circle(X, Y, 0.55 * sc.k, '#8A8F99')
    X0, Y0 = sc.px(-7.5, -14.2)
    b.rect(X0, Y0, 5 * sc.k, 0.9 * sc.k, '#FF5E00', rx=10)
    return sc.s


def postcard(slug, mod, art):
    """The chapter-selection picture: a close framing of the same street."""
    lay = layout(mod)
    sc = compose.Scene(1200, 700, 'pic_' + slug, -18.0, 1.0, 36.0)
    sc.backdrop(art['sky'])
    sc.strip(art['far'], lay['far'], -30.0)
    if 'mill_tower' in art:
        t, r, hub = art['mill_tower'], art['mill_rotor'], art['_hub']
        tx = 3.0
        sc.put(t, tx, lay['mill'], anchor='centre')
        sc.put_centre(r, tx - t.w / 200 + hub[0] / 100, lay['mill'] + (t.h - hub[1]) / 100, rotate=-20)
    for i, x in ((1, -19.0), (0, -10.5), (3, 9.5)):
        sc.put(art['house%d' % i], x, lay['houses'])
    sc.strip(art['grass'], lay['grass'], -20.0)
    if 'wires' in art:
        for px in (-32.0, -7.0):
            w = art['wires']
            sc.put(w, px, lay['pole'] + 9.0 - WIRE_DROP - w.h / 100)
    for px in (-32.0, -7.0, 18.0):
        sc.put(art['pole'], px, lay['pole'], anchor='centre')
    sc.strip(art['fence'], lay['fence'], -20.0)
    for x in (-13.0, 12.0):
        sc.put(art['lamp'], x, lay['lamp'], anchor='centre')
    for i, x in ((2, -15.5), (0, -4.5), (3, 6.5), (1, 16.0)):
        sc.put(art['object%d' % i], x, lay['objects'], anchor='centre')
    sc.strip(art['road'], lay['road'], -20.0)
    for k in range(-3, 4):
        sc.put(art['marking'], k * 9.0 - 1.5, lay['marking'])
    # rounded corners in the panels' ink, so the card sits in its frame with no mat showing
    # (nanosvg has no clipping)
    sc.s.add('<path fill-rule="evenodd" fill="#1B2440" d="M0 0 H1200 V700 H0 Z '
             'M40 12 H1160 A28 28 0 0 1 1188 40 V660 A28 28 0 0 1 1160 688 H40 A28 28 0 0 1 12 660 V40 A28 28 0 0 1 40 12 Z"/>')
    return sc.s


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument('--out', default=os.path.normpath(os.path.join(here, '../../../assets/scenery')))
    ap.add_argument('--preview', default=None)
    ap.add_argument('--only', default=None)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    with open(os.path.join(a.out, 'lock.svg'), 'w') as fh:
        fh.write(lock.lock().text())
    for slug, mod in CHAPTERS:
        if a.only and slug != a.only:
            continue
        art = build(mod)
        d = os.path.join(a.out, slug)
        os.makedirs(d, exist_ok=True)
        pic = postcard(slug, mod, art)
        for name, svg in art.items():
            if name.startswith('_'):
                continue
            with open(os.path.join(d, name + '.svg'), 'w') as fh:
                fh.write(svg.text())
        if pic is not None:
            with open(os.path.join(d, 'picture.svg'), 'w') as fh:
                fh.write(pic.text())
        if a.preview:
            os.makedirs(a.preview, exist_ok=True)
            with open(os.path.join(a.preview, 'ride_%s.svg' % slug), 'w') as fh:
                fh.write(ride_screen(slug, mod, art).text())


if __name__ == '__main__':
    main()
