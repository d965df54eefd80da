// Draws an SVG picture into a square PNG with the game's own SVG renderer (SDL2_image's
// nanosvg), for the web page's home-screen icons.
//
//   svg_png IN.svg OUT.png SIZE [--background RRGGBB] [--scale F]
// --background fills the square first (home screens show transparent corners black);
// --scale draws the picture at F times the square's side, centred (a maskable icon keeps its
// picture inside the middle 80%). Exit status: 0 on success, 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fputs("usage: svg_png IN.svg OUT.png SIZE [--background RRGGBB] [--scale F]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const char* in = argv[1];
    const char* out = argv[2];
    const int size = std::atoi(argv[3]);
    long background = -1;
    double scale = 1.0;
    for (int i = 4; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--background") && i + 1 < argc) {
            char* end = nullptr;
            background = std::strtol(argv[++i], &end, 16);
            if (*end || background < 0 || background > 0xFFFFFF) return Usage();
        } else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (size < 16 || size > 4096 || scale <= 0 || scale > 1) return Usage();
    const int side = static_cast<int>(size * scale + 0.5);

    SDL_RWops* rw = SDL_RWFromFile(in, "rb");
    SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, side, side) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!picture) {
        std::fprintf(stderr, "svg_png: cannot draw %s: %s\n", in, SDL_GetError());
        return 2;
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        std::fprintf(stderr, "svg_png: %s\n", SDL_GetError());
        return 2;
    }
    const Uint32 fill = background < 0 ? SDL_MapRGBA(canvas->format, 0, 0, 0, 0)
                                       : SDL_MapRGBA(canvas->format, (background >> 16) & 0xFF,
                                                     (background >> 8) & 0xFF, background & 0xFF, 0xFF);
    SDL_FillRect(canvas, nullptr, fill);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_Rect at{(size - picture->w) / 2, (size - picture->h) / 2, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, canvas, &at);
    const int saved = IMG_SavePNG(canvas, out);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(canvas);
    if (saved != 0) {
        std::fprintf(stderr, "svg_png: cannot write %s: %s\n", out, SDL_GetError());
        return 2;
    }
    return 0;
}
