// Compares two screenshots pixel by pixel: how many pixels differ by more than a tolerance, the
// largest difference, and (optionally) a picture of where they differ.
//
//   png_diff A.png B.png [--fuzz N] [--near R] [--out DIFF.png]
// --near R forgives a pixel of A that some pixel of B within R pixels matches (and the other way
// round): edges that moved by a fraction of a pixel, what anti-aliasing differences look like.
// Exit status: 0 when no pixel differs beyond the tolerance, 1 when some do, 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const uint8_t* Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
}

int Distance(const uint8_t* p, const uint8_t* q) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
    return worst;
}

// The closest match to pixel (x, y) of `a` among the pixels of `b` within `near` of it.
int NearestDistance(const SDL_Surface* a, const SDL_Surface* b, int x, int y, int near) {
    int best = 256;
    for (int dy = -near; dy <= near; ++dy)
        for (int dx = -near; dx <= near; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= b->w || v >= b->h) continue;
            best = std::min(best, Distance(Pixel(a, x, y), Pixel(b, u, v)));
        }
    return best;
}

SDL_Surface* Load(const char* path) {
    SDL_Surface* raw = IMG_Load(path);
    if (!raw) {
        std::fprintf(stderr, "png_diff: cannot read %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_diff A.png B.png [--fuzz N] [--near R] [--out DIFF.png]\n");
        return 2;
    }
    int fuzz = 0, near = 0;
    const char* out = nullptr;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--fuzz") == 0) fuzz = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--near") == 0) near = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    }
    SDL_Surface* a = Load(argv[1]);
    SDL_Surface* b = Load(argv[2]);
    if (!a || !b) return 2;
    if (a->w != b->w || a->h != b->h) {
        std::fprintf(stderr, "png_diff: sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 2;
    }
    SDL_Surface* d = out ? SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ABGR8888) : nullptr;
    long differing = 0;
    int largest = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        auto* pd = d ? static_cast<uint8_t*>(d->pixels) + y * d->pitch : nullptr;
        for (int x = 0; x < a->w; ++x) {
            int worst = Distance(pa + 4 * x, pb + 4 * x);
            if (worst > fuzz && near > 0)
                worst = std::max(NearestDistance(a, b, x, y, near), NearestDistance(b, a, x, y, near));
            largest = std::max(largest, worst);
            if (worst > fuzz) ++differing;
            if (pd) {
                // Differences in red over a dimmed copy of the first picture.
                const uint8_t grey = static_cast<uint8_t>((pa[4 * x] + pa[4 * x + 1] + pa[4 * x + 2]) / 9);
                const bool bad = worst > fuzz;
                pd[4 * x] = bad ? 255 : grey;
                pd[4 * x + 1] = bad ? 0 : grey;
                pd[4 * x + 2] = bad ? 0 : grey;
                pd[4 * x + 3] = 255;
            }
        }
    }
    const long total = static_cast<long>(a->w) * a->h;
    std::printf("%ld of %ld pixels differ by more than %d%s (%.3f%%); largest difference %d\n", differing,
                total, fuzz, near > 0 ? " from every pixel near them" : "", 100.0 * static_cast<double>(differing) / static_cast<double>(total), largest);
    if (d) {
        if (IMG_SavePNG(d, out) != 0) std::fprintf(stderr, "png_diff: cannot write %s\n", out);
        SDL_FreeSurface(d);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return differing > 0 ? 1 : 0;
}
