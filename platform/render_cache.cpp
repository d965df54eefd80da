/*
 * Turns picture files and label texts into SDL textures and keeps them between frames. A picture
 * goes from its parsed file to a raster size and then to a texture stored under path, size and
 * window; a label goes through a slot of its own to a texture shared by equal text keys. Each use
 * stamps the texture with the current frame number, which the two eviction passes compare. The
 * renderer and frame number have to be set before textures are asked for, and Clear has to run
 * while SDL's renderer and SDL_ttf still exist. Pointers handed out stay valid until their entry
 * is erased.
 */
#include "platform/render_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "platform/device.h"

namespace bp {

namespace {

// The leading space keeps "width" from matching inside "stroke-width". A missing attribute gives
// 0, and strtof stops at the first character that is not part of the number, so "24px" gives 24.
float ParseAttr(const std::string& tag, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const size_t p = tag.find(key);
    if (p == std::string::npos) return 0;
    return std::strtof(tag.c_str() + p + key.size(), nullptr);
}

uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(Clamp(v, 0, 1) * 255.0f + 0.5f); };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

}  // namespace

size_t TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h ^= std::hash<uint64_t>()((uint64_t(k.px) << 40) ^ (uint64_t(k.bold) << 39) ^
                               (uint64_t(k.outline) << 32) ^ k.rgba ^ (uint64_t(k.align) << 37)) +
         0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ k.outlineRgba;
}

RenderCache::~RenderCache() { Clear(); }

namespace {

// Classifies the texture's cells by the alpha of the surface it is made from.
void MapCells(SDL_Surface* s, CachedTexture& ct) {
    const int K = CachedTexture::kCell, M = CachedTexture::kCellMargin;
    ct.cols = (s->w + K - 1) / K;
    ct.rows = (s->h + K - 1) / K;
    ct.cells.assign(static_cast<size_t>(ct.cols * ct.rows), CellFill::Mixed);
    if (!s->format->Amask) {
        std::fill(ct.cells.begin(), ct.cells.end(), CellFill::Opaque);
        return;
    }
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which puts alpha at 4 * x +
    // 3.
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    // Per row, each cell's lowest and highest alpha with the margin; then down the rows.
    std::vector<uint8_t> lo(static_cast<size_t>(ct.cols * s->h)), hi(lo.size());
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int c = 0; c < ct.cols; ++c) {
            const int x0 = std::max(0, c * K - M), x1 = std::min(s->w, (c + 1) * K + M);
            uint8_t mn = 255, mx = 0;
            for (int x = x0; x < x1; ++x) {
                const uint8_t a = row[4 * x + 3];
                mn = std::min(mn, a);
                mx = std::max(mx, a);
            }
            lo[static_cast<size_t>(y * ct.cols + c)] = mn;
            hi[static_cast<size_t>(y * ct.cols + c)] = mx;
        }
    }
    for (int r = 0; r < ct.rows; ++r) {
        const int y0 = std::max(0, r * K - M), y1 = std::min(s->h, (r + 1) * K + M);
        for (int c = 0; c < ct.cols; ++c) {
            uint8_t mn = 255, mx = 0;
            for (int y = y0; y < y1; ++y) {
                mn = std::min(mn, lo[static_cast<size_t>(y * ct.cols + c)]);
                mx = std::max(mx, hi[static_cast<size_t>(y * ct.cols + c)]);
            }
            // The ranges overlap by the margin, so one visible pixel within M of a cell's edge
            // already stops that cell from being Empty.
            ct.cells[static_cast<size_t>(r * ct.cols + c)] =
                mx == 0 ? CellFill::Empty : mn == 255 ? CellFill::Opaque : CellFill::Mixed;
        }
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    if (rgba != s) SDL_FreeSurface(rgba);
}

// The picture's text with its root element set to show only `window` of a raster `rw` wide.
std::string WindowedSvg(const SvgInfo& info, int rw, int rh, const RasterWindow& w) {
    // rootBegin is at "<svg" and rootEnd at its ">", so the new attributes are appended inside the
    // tag and the rest of the text closes it.
    std::string root = info.data.substr(info.rootBegin, info.rootEnd - info.rootBegin);
    for (const char* attr : {" width=\"", " height=\"", " viewBox=\"", " preserveAspectRatio=\""}) {
        const size_t at = root.find(attr);
        if (at == std::string::npos) continue;
        const size_t close = root.find('"', at + std::strlen(attr));
        if (close != std::string::npos) root.erase(at, close + 1 - at);
    }
    // A view box 100 wide on a raster 400 wide gives sx = 0.25; a window from 200 to 300 then
    // shows 25 units starting at vbX + 50, in an image 100 pixels wide.
    const double sx = info.vbW / rw, sy = info.vbH / rh;  // view box units per raster pixel
    char attrs[256];
    std::snprintf(attrs, sizeof attrs,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.6f %.6f %.6f %.6f\" preserveAspectRatio=\"none\"",
                  w.x1 - w.x0, w.y1 - w.y0, info.vbX + w.x0 * sx, info.vbY + w.y0 * sy,
                  (w.x1 - w.x0) * sx, (w.y1 - w.y0) * sy);
    return info.data.substr(0, info.rootBegin) + root + attrs + info.data.substr(info.rootEnd);
}

// Whether a raster of rw x rh is out of the picture's shape by more than a pixel: the
// rasteriser keeps the shape and would leave a strip of it empty.
bool Stretched(const SvgInfo& info, int rw, int rh) {
    // For a 100 x 50 picture, 200 x 100 gives k = 2 and fits; 200 x 150 also gives k = 2, but 50 *
    // 2 = 100 is below 149, so it is stretched.
    const double k = std::min(rw / static_cast<double>(info.w), rh / static_cast<double>(info.h));
    return std::ceil(info.w * k) < rw - 1 || std::ceil(info.h * k) < rh - 1;
}

}  // namespace

// The surface stays the caller's to free. Bytes are counted only if the texture was made, and Free
// subtracts the same w * h * 4, so w and h must not change in between.
CachedTexture RenderCache::MakeTexture(SDL_Surface* s, bool cells) {
    CachedTexture ct;
    if (cells) MapCells(s, ct);
    ct.tex = SDL_CreateTextureFromSurface(r, s);
    ct.w = s->w;
    ct.h = s->h;
    ct.lastFrame = frame;
    if (ct.tex) {
        textureBytes_ += size_t(ct.w) * size_t(ct.h) * 4;
        ++generation_;
    }
    return ct;
}

void RenderCache::Free(CachedTexture& t) {
    if (!t.tex) return;
    SDL_DestroyTexture(t.tex);
    t.tex = nullptr;
    textureBytes_ -= size_t(t.w) * size_t(t.h) * 4;
}

void RenderCache::Clear() {
    for (auto& [k, t] : textures) Free(t);
    for (auto& [k, t] : texts) Free(t);
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
    textures.clear();
    texts.clear();
    fonts.clear();
    textSlots.clear();
    svgInfo.clear();
}

// A failure is stored too, so a bad path is read and logged once until Clear. The reference
// outlives later insertions, as unordered_map does not move its elements.
const SvgInfo& RenderCache::Info(const Engine& e, const std::string& rel) {
    auto it = svgInfo.find(rel);
    if (it != svgInfo.end()) return it->second;
    const std::string path = e.AssetPath(rel);
    SvgInfo info;
    // Read in one go: a stream's character-wise copy costs the browser build milliseconds a menu.
    if (ReadFile(path, &info.data)) {
        const bool isSvg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
        info.svg = isSvg;
        if (isSvg) {
            const size_t p = info.data.find("<svg");
            const size_t e = info.data.find('>', p);
            if (p != std::string::npos && e != std::string::npos) {
                const std::string tag = info.data.substr(p, e - p);
                info.rootBegin = p;
                info.rootEnd = e;
                info.w = ParseAttr(tag, "width");
                info.h = ParseAttr(tag, "height");
                const size_t vb = tag.find("viewBox=\"");
                float x = 0, y = 0, w = 0, h = 0;
                const bool hasBox = vb != std::string::npos &&
                                    std::sscanf(tag.c_str() + vb + 9, "%f %f %f %f", &x, &y, &w, &h) == 4 &&
                                    w > 0 && h > 0;
                // Size and view box stand in for each other: with no width, "0 0 64 32" gives a 64
                // x 32 picture; with width 200 and height 100 but no box, the box is 0 0 200 100.
                // With neither, ok stays false.
                if (info.w <= 0 || info.h <= 0) info.w = w, info.h = h;
                if (!hasBox) x = y = 0, w = info.w, h = info.h;
                info.vbX = x, info.vbY = y, info.vbW = w, info.vbH = h;
                info.ok = info.w > 0 && info.h > 0;
            }
        } else {
            info.ok = true;
        }
    }
    if (!info.ok) log.Warn("render", "cannot read picture " + path + "; it is drawn as nothing");
    return svgInfo.emplace(rel, std::move(info)).first->second;
}

// Returns false, leaving rw and rh untouched, for an unreadable picture. A bitmap's 0 x 0 gives
// its cache key the same size part however large it is drawn. Taking off 0.01 before rounding up
// keeps float noise from adding a pixel: 100.004 gives 100, while 100.2 gives 101.
bool RenderCache::RasterSize(const Engine& e, const std::string& path, float dw, float dh, int* rw,
                             int* rh) {
    const SvgInfo& info = Info(e, path);
    if (!info.ok) return false;
    if (!info.svg) {
        *rw = *rh = 0;  // a bitmap has one size
        return true;
    }
    // Each side at the size drawn: a picture stretched out of its shape (a backdrop filling a
    // wider screen) is rasterised stretched, not larger and then squeezed.
    float kx = dw / info.w, ky = dh / info.h;
    auto it = sizeHistory.find(path);
    if (it != sizeHistory.end() && it->second.stepped) {
        // Rounds up to the next eighth of an octave: 1.2 and 1.25 both become 2^(3/8), about
        // 1.297, and so share one raster. The floor of 0.001 keeps zero out of the logarithm.
        auto step = [](float k) { return std::exp2(std::ceil(std::log2(std::max(k, 1e-3f)) * 8.0f) / 8.0f); };
        kx = step(kx), ky = step(ky);  // 9% steps
    }
    *rw = std::clamp(static_cast<int>(std::ceil(info.w * kx - 0.01f)), 1, 4096);
    *rh = std::clamp(static_cast<int>(std::ceil(info.h * ky - 0.01f)), 1, 4096);
    return true;
}

bool RenderCache::Restless(const std::string& path) const {
    auto it = sizeHistory.find(path);
    return it != sizeHistory.end() && it->second.stepped;
}

// A miss rasterises and stores the result even when it failed, so a bad picture costs one attempt
// per key rather than one per frame.
CachedTexture* RenderCache::Texture(const Engine& e, const std::string& path, int rw, int rh,
                                    const RasterWindow* window) {
    const SvgInfo& info = Info(e, path);
    if (!info.ok) return nullptr;
    char key[80];
    if (window)
        std::snprintf(key, sizeof key, "#%dx%d:%d,%d,%d,%d", rw, rh, window->x0, window->y0, window->x1, window->y1);
    else
        std::snprintf(key, sizeof key, "#%dx%d", rw, rh);
    keyScratch.assign(path);
    keyScratch.append(key);
    auto it = textures.find(keyScratch);
    if (it != textures.end()) {
        it->second.lastFrame = frame;
        return it->second.tex ? &it->second : nullptr;
    }
    if (info.svg) {
        // A picture drawn at ever new sizes would be rasterised every frame: give it steps.
        SizeHistory& h = sizeHistory[path];
        // More than 120 frames after `since` the count restarts, so it takes a seventh raster
        // within that span to turn stepping on. It stays on until DropPicturesUnusedSince clears
        // the history.
        if (frame - h.since > 120) h.since = frame, h.rasters = 0;
        if (++h.rasters > 6) h.stepped = true;
    }
    // The whole picture out of its own shape goes through a root that stretches it.
    RasterWindow whole{0, 0, rw, rh};
    // The key was built before this, so a stretched whole picture is still found under its plain
    // size.
    if (info.svg && !window && Stretched(info, rw, rh)) window = &whole;
    SDL_Surface* s = nullptr;
    if (info.svg && window) {
        const std::string text = WindowedSvg(info, rw, rh, *window);
        SDL_RWops* ops = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        s = IMG_LoadSizedSVG_RW(ops, window->x1 - window->x0, window->y1 - window->y0);
        SDL_RWclose(ops);
    } else {
        SDL_RWops* ops = SDL_RWFromConstMem(info.data.data(), static_cast<int>(info.data.size()));
        s = info.svg ? IMG_LoadSizedSVG_RW(ops, rw, rh) : IMG_Load_RW(ops, 0);
        SDL_RWclose(ops);
    }
    CachedTexture ct;
    if (s) {
        ct = MakeTexture(s, true);
        SDL_FreeSurface(s);
        if (ct.tex) SDL_SetTextureBlendMode(ct.tex, SDL_BLENDMODE_BLEND);
        ++stats().rasterizations;
    } else {
        log.Warn("render", "cannot rasterise " + path + ": " + IMG_GetError());
    }
    // A window 300 wide of a 4000 wide raster has w = 300, fullW = 4000 and its offset in ox,
    // while a whole picture's own size is its full size.
    ct.fullW = window ? rw : ct.w;
    ct.fullH = window ? rh : ct.h;
    if (window) ct.ox = window->x0, ct.oy = window->y0;
    ct.lastFrame = frame;
    auto& slot = textures[keyScratch];
    slot = std::move(ct);
    return slot.tex ? &slot : nullptr;
}

// Erases entries, so pointers to them end here; a picture drawn in frame `since` itself stays.
// Clearing the history lets stepped pictures be rasterised at their exact size again.
void RenderCache::DropPicturesUnusedSince(uint64_t since) {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.lastFrame < since) {
            Free(it->second);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    sizeHistory.clear();
}

// Bit 0 holds bold, bits 1 to 7 the outline and the rest the size: 24 px bold with outline 2 gives
// 6144 + 4 + 1 = 6149. The outline is a setting of the open font, so each width gets a font of its
// own.
TTF_Font* RenderCache::Font(int px, bool bold, int outline) {
    const int key = (px << 8) | (outline << 1) | (bold ? 1 : 0);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldFontFile : fontFile).c_str(), px);
    if (!f) {
        log.Warn("render", std::string("cannot open font: ") + TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(f, outline);
    }
    fonts[key] = f;
    return f;
}

SDL_Surface* RenderCache::RenderLines(TTF_Font* f, const std::string& text, SDL_Color c, int align) {
    TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                            : TTF_WRAPPED_ALIGN_RIGHT);
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, 0);
}

CachedTexture* RenderCache::TextTexture(const TextKey& key) {
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastFrame = frame;
        return it->second.tex ? &it->second : nullptr;
    }
    std::string s = key.text;
    for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, "\n");
    std::erase(s, '\r');
    CachedTexture ct;
    TTF_Font* f = Font(key.px, key.bold, 0);
    if (f && !s.empty()) {
        auto col = [](uint32_t v) {
            return SDL_Color{Uint8(v >> 24), Uint8(v >> 16), Uint8(v >> 8), Uint8(v)};
        };
        SDL_Surface* fg = RenderLines(f, s, col(key.rgba), key.align);
        if (fg && key.outline > 0) {
            TTF_Font* of = Font(key.px, key.bold, key.outline);
            SDL_Surface* bg = of ? RenderLines(of, s, col(key.outlineRgba), key.align) : nullptr;
            if (bg) {
                // The outlined glyphs reach key.outline pixels further on every side, so the fill
                // is shifted by that much to sit in the middle. If no outlined surface could be
                // made, the plain fill is used.
                SDL_Rect dst{key.outline, key.outline, fg->w, fg->h};
                SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(fg, nullptr, bg, &dst);
                SDL_FreeSurface(fg);
                fg = bg;
            }
        }
        if (fg) {
            ct = MakeTexture(fg, true);
            SDL_FreeSurface(fg);
            ++stats().textRenders;
        }
    }
    // Stamped here too, because an empty or failed text never went through MakeTexture and would
    // otherwise look long unused.
    ct.lastFrame = frame;
    auto& slot = texts[key];
    slot = ct;
    return slot.tex ? &slot : nullptr;
}

// Slots go first, as they point at entries of texts. Both loops apply the same age test, so no
// slot is left with a freed texture: last drawn in frame 100, it survives frame 130 and goes in a
// pass from 131 on.
void RenderCache::EvictText() {
    // Strings not drawn for half a second go: a number that changes every frame leaves no trail.
    for (auto it = textSlots.begin(); it != textSlots.end();) {
        if (!it->second.texture || frame - it->second.texture->lastFrame > kTextFrames)
            it = textSlots.erase(it);
        else
            ++it;
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastFrame > kTextFrames) {
            Free(it->second);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

CachedTexture* RenderCache::Label(const Text& txt, int px, int outline) {
    const uint32_t rgba = PackColor(txt.color), orgba = PackColor(txt.outlineColor);
    const int align = static_cast<int>(txt.align);
    // Slots are keyed by the label's address, which is only compared; if another label comes to
    // sit at it, the field checks below catch the difference.
    TextSlot& slot = textSlots[&txt];
    const TextKey& k = slot.key;
    CachedTexture* t = slot.texture;
    if (!t || k.px != px || k.bold != txt.bold || k.rgba != rgba || k.outline != outline ||
        k.outlineRgba != orgba || k.align != align || k.text != txt.text()) {
        slot.key = TextKey{txt.text(), px, txt.bold, rgba, outline, orgba, align};
        t = slot.texture = TextTexture(slot.key);
    } else {
        t->lastFrame = frame;
    }
    return t;
}

}  // namespace bp
