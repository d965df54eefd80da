"""Lays finished pieces out in world units into one picture (previews, postcards)."""
from svgkit import Svg, f

U = 100


class Scene:
    def __init__(self, W, H, prefix, left, top, units_wide):
        self.s = Svg(W, H, prefix)
        self.left, self.top = left, top
        self.k = W / units_wide          # output px per world unit
        self.defs_seen = set()

    def px(self, x, y):
        return (x - self.left) * self.k, (self.top - y) * self.k

    def put(self, piece, x, y, anchor='left', rotate=0.0, pivot=None, scale=1.0):
        """Place a piece with its base (bottom edge) at world y; x is its left edge or centre."""
        defs, body = piece.inner()
        if piece.prefix not in self.defs_seen:
            self.s.defs.append(defs)
            self.defs_seen.add(piece.prefix)
        w, h = piece.w / U * scale, piece.h / U * scale
        x0 = x - w / 2 if anchor == 'centre' else x
        X, Y = self.px(x0, y + h)
        sc = self.k / U * scale
        t = 'translate(%s %s) scale(%.5f)' % (f(X), f(Y), sc)
        if rotate:
            cx, cy = pivot or (piece.w / 2, piece.h / 2)
            t += ' rotate(%s %s %s)' % (f(rotate), f(cx), f(cy))
        self.s.add('<g transform="%s">\n%s\n</g>' % (t, body))

    def put_centre(self, piece, cx, cy, rotate=0.0):
        """Place a piece by its centre (rotors)."""
        self.put(piece, cx, cy - piece.h / U / 2, anchor='centre', rotate=rotate)

    def backdrop(self, piece):
        defs, body = piece.inner()
        self.s.defs.append(defs)
        self.s.add('<g transform="scale(%.5f %.5f)">\n%s\n</g>' % (self.s.w / piece.w, self.s.h / piece.h, body))

    def strip(self, piece, y, start, step=None, overlap=0.03):
        step = (step or piece.w / U) - overlap
        x = start
        while x < self.left + self.s.w / self.k + step:
            if x + piece.w / U > self.left:
                self.put(piece, x, y)
            x += step
