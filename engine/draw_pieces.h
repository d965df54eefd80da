#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw_list.h"

namespace bp {

// One rectangle of a draw command as a backend sends it: a run of a texture's cells, or the whole
// command when it is rotated, a fill, or of a texture with no cell map.
struct Piece {
    const DrawCmd* cmd;
    TexelRect src;
    PixelRect dst;
    BlendMode blend;
    bool opaque;   // hides whatever is under it
    bool culled;
    float x0, y0, x1, y1;  // screen bounds
};

// Screen pixels known to be hidden under opaque pieces drawn later: a bit per pixel, a row of
// 64-bit words per screen row. A pixel belongs to a piece when its centre is inside it, as
// rasterisers decide.
class Coverage {
public:
    void Reset(int w, int h) {
        w_ = w, h_ = h;
        words_ = (w + 63) / 64;
        bits_.assign(static_cast<size_t>(words_) * static_cast<size_t>(h), 0);
        left_ = static_cast<int64_t>(w) * h;
    }
    // Whether every pixel the bounds may touch is covered (or the bounds are off screen).
    bool Hidden(float x0, float y0, float x1, float y1) const {
        const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int px1 = std::min(w_, static_cast<int>(std::ceil(x1)));
        const int py1 = std::min(h_, static_cast<int>(std::ceil(y1)));
        if (px1 <= px0 || py1 <= py0) return true;
        if (left_ == static_cast<int64_t>(w_) * h_) return false;
        for (int y = py0; y < py1; ++y)
            if (!RowSet(y, px0, px1)) return false;
        return true;
    }
    // Marks the pixels whose centres lie inside the bounds.
    void Cover(float x0, float y0, float x1, float y1) {
        const int px0 = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
        const int py0 = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
        const int px1 = std::min(w_, static_cast<int>(std::ceil(x1 - 0.5f)));
        const int py1 = std::min(h_, static_cast<int>(std::ceil(y1 - 0.5f)));
        if (px1 <= px0 || py1 <= py0) return;
        for (int y = py0; y < py1; ++y) SetRow(y, px0, px1);
    }
    bool All() const { return left_ == 0; }

private:
    static uint64_t Mask(int from, int to) {  // bits [from, to) of a word, 0 <= from < to <= 64
        const uint64_t hi = to == 64 ? ~0ULL : (1ULL << to) - 1;
        return hi & ~((1ULL << from) - 1);
    }
    template <class Fn>
    void ForWords(int x0, int x1, Fn&& fn) const {
        for (int w = x0 / 64; w <= (x1 - 1) / 64; ++w)
            if (!fn(w, Mask(std::max(x0 - w * 64, 0), std::min(x1 - w * 64, 64)))) return;
    }
    bool RowSet(int y, int x0, int x1) const {
        const uint64_t* row = &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
        bool all = true;
        ForWords(x0, x1, [&](int w, uint64_t m) { return all = (row[w] & m) == m; });
        return all;
    }
    void SetRow(int y, int x0, int x1) {
        uint64_t* row = &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
        ForWords(x0, x1, [&](int w, uint64_t m) {
            left_ -= std::popcount(m & ~row[w]);
            row[w] |= m;
            return true;
        });
    }

    int w_ = 0, h_ = 0, words_ = 0;
    int64_t left_ = 0;
    std::vector<uint64_t> bits_;
};

// A frame's list cut into the pieces a backend draws: copies split into runs of their
// textures' cells (transparent runs left out, opaque ones drawn without blending), and the
// pieces that opaque ones drawn later hide marked culled.
class DrawPieces final {
public:
    DrawPieces() { pieces.reserve(8192); }
    // snapToPixels: the backend puts copies on whole pixels (SDL's own renderer does).
    void Cut(const DrawList& list, int W, int H, bool snapToPixels);
    // Opaque pieces cover the whole screen: nothing needs clearing under them.
    bool CoverScreen() const { return coverage_.All(); }

    std::vector<Piece> pieces;

private:
    void AddPieces(const DrawCmd& c, bool snap);
    void AddRotated(const DrawCmd& c);
    Coverage coverage_;
};

}  // namespace bp
