/*
 * Turns a frame's draw commands into the rectangles a backend sends, in drawing order, then walks
 * them from last to first to mark those hidden under opaque pieces drawn later. Fills and triangle
 * batches become one piece each, plain copies are split by AddPieces, and rotated copies get their
 * bounds from AddRotated. Pieces point back at their commands, so the list must stay alive and
 * unmoved while they are in use.
 */
#include "engine/draw_pieces.h"

#include <algorithm>
#include <cmath>

namespace bp {

void DrawPieces::Cut(const DrawList& list, int W, int H, bool snapToPixels) {
    pieces.clear();
    for (const DrawCmd& c : list.cmds) {
        if (c.kind == DrawCmd::Kind::Copy) {
            AddPieces(c, snapToPixels);
        } else if (c.kind == DrawCmd::Kind::CopyEx) {
            AddRotated(c);
        } else if (c.kind == DrawCmd::Kind::Triangles) {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (uint32_t k = c.first; k < c.first + c.count; ++k) {
                const DrawVertex& q = list.vertices[k];
                x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
            }
            // Triangles may leave parts of their box unfilled, so the piece is not marked opaque;
            // the extra pixel on each side keeps culling cautious.
            pieces.push_back({&c, {}, c.dst, BlendMode::Blend, false, false, x0 - 1, y0 - 1, x1 + 1, y1 + 1});
        } else {
            const bool opaque = (c.rgba & 0xFF) == 0xFF;
            pieces.push_back({&c, {}, c.dst, opaque ? BlendMode::None : BlendMode::Blend, opaque,
                              false, c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h});
        }
    }
    // Back from the top: what opaque pieces hide is not drawn.
    coverage_.Reset(W, H);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        Piece& p = *it;
        // Asked before Cover, or an opaque piece would hide itself. Hidden tests every pixel
        // touched, Cover marks only those whose centre is inside: bounds from 0.6 to 2.4 test
        // pixels 0 to 2 but mark pixel 1 alone.
        p.culled = coverage_.Hidden(p.x0, p.y0, p.x1, p.y1);
        if (!p.culled && p.opaque) coverage_.Cover(p.x0, p.y0, p.x1, p.y1);
    }
}

// Splits a copy into runs of its texture's cells: transparent runs are left out, opaque ones
// drawn without blending.
void DrawPieces::AddPieces(const DrawCmd& c, bool snap) {
    const DrawTexture* t = c.cached;
    // Opaque cells may skip blending only under a tint of full alpha (low byte 255) and in plain
    // Blend mode.
    const bool solidTint = (c.rgba & 0xFF) == 0xFF && c.blend == BlendMode::Blend;
    Piece whole{&c, c.src, c.dst, c.blend, false, false, c.dst.x, c.dst.y, c.dst.x + c.dst.w,
                c.dst.y + c.dst.h};
    // Without a usable cell map the copy goes out whole; the size test also keeps zero out of the
    // divisions below.
    if (!t || t->cells.empty() || c.src.w <= 0 || c.src.h <= 0) {
        pieces.push_back(whole);
        return;
    }
    float sx = c.dst.w / c.src.w, sy = c.dst.h / c.src.h;
    float ox = c.dst.x, oy = c.dst.y;
    if (snap) {
        // SDL's renderer puts copies on whole pixels; a copy within a pixel of its texture's
        // size is a plain blit when it lands exactly on them.
        if (std::abs(c.dst.w - c.src.w) < 1 && std::abs(c.dst.h - c.src.h) < 1)
            sx = sy = 1, ox = std::floor(ox), oy = std::floor(oy);
    }
    // Neighbouring runs compute their shared edge from the same texel and so round it alike,
    // leaving no gap. With c.src.x 0, ox 10 and a scale of 1.5, texel 33 lands at 59.5 and snaps
    // to 59 for both.
    auto edgeX = [&](int tx) { return ox + (tx - c.src.x) * sx; };
    auto edgeY = [&](int ty) { return oy + (ty - c.src.y) * sy; };
    const int K = DrawTexture::kCell;
    const int xEnd = c.src.x + c.src.w, yEnd = c.src.y + c.src.h;
    for (int ty0 = c.src.y; ty0 < yEnd;) {
        const int row = ty0 / K;
        const int ty1 = std::min(yEnd, (row + 1) * K);
        float py0 = edgeY(ty0), py1 = edgeY(ty1);
        if (snap) py0 = std::floor(py0), py1 = std::floor(py1);
        for (int tx0 = c.src.x; tx0 < xEnd;) {
            const CellFill fill = t->Cell(tx0 / K, row);
            // After the first, perhaps partial, cell tx1 sits on a cell boundary, so steps of K
            // can extend the run while the fill stays the same.
            int tx1 = std::min(xEnd, (tx0 / K + 1) * K);
            while (tx1 < xEnd && t->Cell(tx1 / K, row) == fill) tx1 = std::min(xEnd, tx1 + K);
            if (fill != CellFill::Empty) {
                float px0 = edgeX(tx0), px1 = edgeX(tx1);
                if (snap) px0 = std::floor(px0), px1 = std::floor(px1);
                if (px1 > px0 && py1 > py0) {
                    const bool opaque = fill == CellFill::Opaque && solidTint;
                    pieces.push_back({&c, TexelRect{tx0, ty0, tx1 - tx0, ty1 - ty0},
                                      PixelRect{px0, py0, px1 - px0, py1 - py0},
                                      opaque ? BlendMode::None : c.blend, opaque, false, px0, py0,
                                      px1, py1});
                }
            }
            tx0 = tx1;
        }
        ty0 = ty1;
    }
}

void DrawPieces::AddRotated(const DrawCmd& c) {
    // Bounds of the rotated rectangle, for culling.
    const float a = c.angle * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    const float cx = c.dst.x + c.centre.x, cy = c.dst.y + c.centre.y;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const float u : {c.dst.x - cx, c.dst.x + c.dst.w - cx})
        for (const float v : {c.dst.y - cy, c.dst.y + c.dst.h - cy}) {
            // Rotates each corner's offset (u, v) about the centre; at 90 degrees (u, v) becomes
            // (-v, u).
            const float x = cx + u * ca - v * sa, y = cy + u * sa + v * ca;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    pieces.push_back({&c, c.src, c.dst, c.blend, false, false, x0 - 1, y0 - 1, x1 + 1, y1 + 1});
}

}  // namespace bp
