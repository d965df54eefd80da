#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "platform/render_cache.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "engine/ui_system.h"

namespace bp {

// ---------------------------------------------------------------- implementation

// One copy or fill of a frame, as SDL will get it. A frame's list is compared with the last
// one's: equal lists draw equal pixels.
struct DrawCmd {
    enum class Kind : uint8_t { Fill, Copy, CopyEx, Triangles };
    Kind kind = Kind::Copy;
    bool flip = false;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    uint32_t rgba = 0xFFFFFFFF;  // tint of a copy, colour of a fill
    SDL_Texture* tex = nullptr;
    const CachedTexture* cached = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    float angle = 0;
    SDL_FPoint centre{};
    uint32_t first = 0, count = 0;  // Triangles: the frame's vertices they take
    bool operator==(const DrawCmd& o) const {
        return kind == o.kind && first == o.first && count == o.count && flip == o.flip && blend == o.blend && rgba == o.rgba &&
               tex == o.tex && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
               src.h == o.src.h && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
               dst.h == o.dst.h && angle == o.angle && centre.x == o.centre.x &&
               centre.y == o.centre.y;
    }
};

namespace {

uint8_t Channel(float v) { return static_cast<uint8_t>(Clamp(v, 0, 1) * 255); }

uint32_t Rgba(const Color& c) {
    return (uint32_t(Channel(c.r)) << 24) | (uint32_t(Channel(c.g)) << 16) |
           (uint32_t(Channel(c.b)) << 8) | Channel(c.a);
}

// A hovered button brightens by adding a faint copy of itself.
constexpr uint32_t kHoverGlow = 0xFFFFFF30;

// A picture showing less than this share of itself is rasterised only in the part on screen.
constexpr float kWindowShare = 0.6f;
constexpr int kWindowMinBytes = 1 << 20;
constexpr int kWindowSnap = 64;  // texels: a picture moving a little keeps its raster

// One rectangle of a draw command as sent to SDL: a run of a texture's cells, or the whole
// command when it is rotated, a fill, or of a texture with no cell map.
struct Piece {
    const DrawCmd* cmd;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_BlendMode blend;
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

}  // namespace

struct Renderer::Impl {
    Log& log;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* r = nullptr;
    RenderStats stats;
    std::vector<DrawnItem>* drawn = nullptr;
    Color uiTint = Color::White();  // the UI element being listed: the disabled look or none
    Color Tinted(Color c) const { return {c.r * uiTint.r, c.g * uiTint.g, c.b * uiTint.b, c.a * uiTint.a}; }
    uint64_t frame = 0;
    uint64_t presented = 0;
    bool invalid = true;
    std::string screenshotPath;
    std::vector<std::string> screenshotFailures;  // "PATH: reason"

    RenderCache cache;
    std::vector<SpriteRenderer*> sprites;
    struct SortKey {
        int order;
        uint32_t index;
        SpriteRenderer* sprite;
    };
    std::vector<SortKey> sortKeys;
    // This frame's list and the one on screen.
    std::vector<DrawCmd> cmds, shown;
    std::vector<SDL_Vertex> vertices, shownVertices;  // of the Triangles commands
    std::vector<Piece> pieces;
    Coverage coverage;
    struct Batch {
        SDL_Texture* tex = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        uint32_t rgba = 0;
    } batch;
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;
    bool software = false;  // SDL's own renderer: copies land on whole pixels
    uint64_t sceneLoads = 0, sceneFirstFrame = 0;
    bool dropPending = false;
    uint32_t clearRgba = 0, shownClearRgba = 0;
    uint64_t shownTextures = 0;
    int shownW = 0, shownH = 0;
    explicit Impl(Log& l) : log(l), cache(l) {
        sprites.reserve(512);
        sortKeys.reserve(512);
        cmds.reserve(1024);
        shown.reserve(1024);
        vertices.reserve(4096);
        shownVertices.reserve(4096);
        pieces.reserve(8192);
        batchVertices.reserve(4096);
        batchIndices.reserve(6144);
    }

    ~Impl() {
        cache.Clear();  // textures and fonts go before their renderer and SDL_ttf
        if (r) SDL_DestroyRenderer(r);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
    }

    void Copy(const CachedTexture& t, SDL_Rect src, SDL_FRect dst, uint32_t rgba,
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
        DrawCmd c;
        c.kind = DrawCmd::Kind::Copy;
        c.tex = t.tex;
        c.cached = &t;
        c.src = src;
        c.dst = dst;
        c.rgba = rgba;
        c.blend = blend;
        cmds.push_back(c);
    }

    // Lists the part of src that lands on screen. The software renderer scales through a
    // buffer the size of the whole destination, so a picture reaching far off screen would
    // cost its full size every frame.
    void CopyClipped(const Engine& e, const CachedTexture& t, SDL_Rect src, SDL_FRect dst,
                     uint32_t rgba, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
        const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
        const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
        const float x1 = std::min(dst.x + dst.w, W), y1 = std::min(dst.y + dst.h, H);
        if (x1 <= x0 || y1 <= y0 || dst.w <= 0 || dst.h <= 0) return;
        if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) {
            Copy(t, src, dst, rgba, blend);
            return;
        }
        const float sx = src.w / dst.w, sy = src.h / dst.h;
        // Whole source texels, and the destination widened to match them exactly.
        // Rounding may reach a texel past either end: the part stays inside the source.
        const int tx0 = std::max(0, static_cast<int>(std::floor((x0 - dst.x) * sx)));
        const int ty0 = std::max(0, static_cast<int>(std::floor((y0 - dst.y) * sy)));
        const int tx1 = std::min(src.w, static_cast<int>(std::ceil((x1 - dst.x) * sx)));
        const int ty1 = std::min(src.h, static_cast<int>(std::ceil((y1 - dst.y) * sy)));
        if (tx1 <= tx0 || ty1 <= ty0) return;
        const SDL_Rect part{src.x + tx0, src.y + ty0, std::max(1, tx1 - tx0), std::max(1, ty1 - ty0)};
        const SDL_FRect to{dst.x + tx0 / sx, dst.y + ty0 / sy, (tx1 - tx0) / sx, (ty1 - ty0) / sy};
        Copy(t, part, to, rgba, blend);
    }

    // The texture for drawing `path` over `dst` (screen pixels, y down), and where that texture
    // lands: a picture mostly off screen is rasterised only in the part that shows.
    CachedTexture* Picture(const Engine& e, const std::string& path, SDL_FRect& dst, bool mayWindow) {
        int rw = 0, rh = 0;
        if (!cache.RasterSize(e, path, dst.w, dst.h, &rw, &rh)) return nullptr;
        const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
        const float vx0 = std::max(dst.x, 0.0f), vy0 = std::max(dst.y, 0.0f);
        const float vx1 = std::min(dst.x + dst.w, W), vy1 = std::min(dst.y + dst.h, H);
        const bool window = mayWindow && rw > 0 && rh > 0 && vx1 > vx0 && vy1 > vy0 && !cache.Restless(path) &&
                            static_cast<double>(rw) * rh * 4 > kWindowMinBytes &&
                            (vx1 - vx0) * (vy1 - vy0) < kWindowShare * dst.w * dst.h;
        if (!window) return cache.Texture(e, path, rw, rh);
        const float sx = rw / dst.w, sy = rh / dst.h;
        const int m = CachedTexture::kCellMargin;
        auto down = [](int v) { return std::max(0, v / kWindowSnap * kWindowSnap); };
        auto up = [](int v, int limit) { return std::min(limit, (v + kWindowSnap - 1) / kWindowSnap * kWindowSnap); };
        RasterWindow win;
        win.x0 = down(static_cast<int>(std::floor((vx0 - dst.x) * sx)) - m);
        win.y0 = down(static_cast<int>(std::floor((vy0 - dst.y) * sy)) - m);
        win.x1 = up(static_cast<int>(std::ceil((vx1 - dst.x) * sx)) + m, rw);
        win.y1 = up(static_cast<int>(std::ceil((vy1 - dst.y) * sy)) + m, rh);
        CachedTexture* t = cache.Texture(e, path, rw, rh, &win);
        if (t) dst = {dst.x + t->ox / sx, dst.y + t->oy / sy, t->w / sx, t->h / sy};
        return t;
    }

    void ListSprite(Engine& e, const Camera2D* cam, SpriteRenderer& s) {
        GameObject& o = s.gameObject();
        Affine2 m = o.LocalToWorld();
        // Bodies draw between their last two physics steps.
        for (GameObject* q = &o; q; q = q->parent()) {
            if (auto* rb = q->GetComponent<Rigidbody2D>()) {
                Vec2 pos;
                float rot;
                if (rb->DrawPose(e.time().interpolation, &pos, &rot)) {
                    const Affine2 bodyNow = q->LocalToWorld();
                    const Vec3 sc = q->localScale();
                    const Affine2 bodyDraw = Affine2::Trs(pos, rot, {sc.x, sc.y});
                    m = bodyDraw * bodyNow.Inverse() * m;
                }
                break;
            }
        }
        const float sx = m.ApplyVector({1, 0}).Length(), sy = m.ApplyVector({0, 1}).Length();
        const float rot = std::atan2(m.b, m.a) * kRadToDeg;
        const float ppu = cam ? cam->PixelsPerUnit() : 20.0f;
        const float wpx = s.size.x * sx * ppu, hpx = s.size.y * sy * ppu;
        if (wpx < 0.5f || hpx < 0.5f || s.sprite.empty()) return;
        const Vec2 originScreen =
            cam ? cam->WorldToScreen({m.tx, m.ty})
                : Vec2{m.tx * ppu + e.screenWidth() * 0.5f, m.ty * ppu + e.screenHeight() * 0.5f};
        // Cull what is far off screen.
        const float reach = wpx + hpx;
        if (originScreen.x < -reach || originScreen.x > e.screenWidth() + reach ||
            originScreen.y < -reach || originScreen.y > e.screenHeight() + reach)
            return;
        const float H = static_cast<float>(e.screenHeight());
        SDL_FRect dst{originScreen.x - s.pivot.x * wpx, H - originScreen.y - (1 - s.pivot.y) * hpx,
                      wpx, hpx};
        const uint32_t rgba = Rgba(s.color);
        if (drawn && s.order >= SpriteRenderer::kOverlayOrder)
            drawn->push_back({&o, dst.x, H - dst.y - dst.h, dst.w, dst.h, 0, true});
        // Most scenery is unrotated: the plain copy skips the (software) rotozoom entirely.
        const bool plain = std::abs(rot) < 0.01f && !s.flipX;
        CachedTexture* t = Picture(e, s.sprite, dst, plain);
        if (!t) return;
        if (plain) {
            CopyClipped(e, *t, SDL_Rect{0, 0, t->w, t->h}, dst, rgba);
        } else {
            DrawCmd c;
            c.kind = DrawCmd::Kind::CopyEx;
            c.tex = t->tex;
            c.cached = t;
            c.src = {0, 0, t->w, t->h};
            c.dst = dst;
            c.rgba = rgba;
            c.angle = -rot;
            c.centre = {s.pivot.x * wpx, (1 - s.pivot.y) * hpx};
            c.flip = s.flipX;
            cmds.push_back(c);
        }
        ++stats.sprites;
    }

    // A UI picture turns with its object's rotation, about its rectangle's pivot (the layout
    // itself ignores rotation: needles and markers on a dial).
    void ListImage(Engine& e, const Image& img, const Rect& rc, bool glow, float rot, Vec2 pivot) {
        const float H = static_cast<float>(e.screenHeight());
        float fill = img.fillMethod == FillMethod::None ? 1.0f : Clamp(img.fillAmount, 0, 1);
        if (fill <= 0) return;
        SDL_FRect dst{rc.x, H - rc.y - rc.h, rc.w, rc.h};
        if (img.sprite.empty()) {
            if (img.fillMethod == FillMethod::Horizontal) dst.w *= fill;
            if (img.fillMethod == FillMethod::Vertical) dst.y += dst.h * (1 - fill), dst.h *= fill;
            DrawCmd c;
            c.kind = DrawCmd::Kind::Fill;
            c.dst = dst;
            c.rgba = Rgba(Tinted(img.color));
            cmds.push_back(c);
            return;
        }
        if (img.preserveAspect) {
            const SvgInfo& info = cache.Info(e, img.sprite);
            if (info.ok && info.w > 0 && info.h > 0) {
                const float k = std::min(rc.w / info.w, rc.h / info.h);
                const float w = info.w * k, h = info.h * k;
                dst = {rc.x + (rc.w - w) * 0.5f, H - rc.y - rc.h + (rc.h - h) * 0.5f, w, h};
            }
        }
        CachedTexture* t = Picture(e, img.sprite, dst, img.fillMethod == FillMethod::None && std::abs(rot) < 0.01f);
        if (!t) return;
        SDL_Rect src{0, 0, t->w, t->h};
        if (img.fillMethod == FillMethod::Horizontal) {
            src.w = std::max(1, static_cast<int>(t->w * fill));
            dst.w *= fill;
        } else if (img.fillMethod == FillMethod::Vertical) {
            const int sh = std::max(1, static_cast<int>(t->h * fill));
            src.y = t->h - sh;
            src.h = sh;
            dst.y += dst.h * (1 - fill);
            dst.h *= fill;
        }
        if (std::abs(rot) >= 0.01f) {
            DrawCmd c;
            c.kind = DrawCmd::Kind::CopyEx;
            c.tex = t->tex;
            c.src = src;
            c.dst = dst;
            c.rgba = Rgba(Tinted(img.color));
            c.angle = -rot;
            c.centre = {pivot.x * dst.w, (1 - pivot.y) * dst.h};
            cmds.push_back(c);
            return;
        }
        CopyClipped(e, *t, src, dst, Rgba(Tinted(img.color)));
        if (glow) CopyClipped(e, *t, src, dst, kHoverGlow, SDL_BLENDMODE_ADD);
    }

    void ListText(Engine& e, const Text& txt, const Rect& rc, float scale) {
        if (txt.text().empty()) return;
        const int px = std::max(4, static_cast<int>(std::lround(txt.fontSize * scale)));
        const int outline = txt.outline > 0 ? std::max(1, static_cast<int>(txt.outline * scale)) : 0;
        CachedTexture* t = cache.Label(txt, px, outline);
        if (!t) return;
        const float H = static_cast<float>(e.screenHeight());
        float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
        // Shrink to fit the rectangle rather than spill over it.
        const float fit = std::min({1.0f, rc.w > 0 ? rc.w / w : 1.0f, rc.h > 0 ? rc.h / h : 1.0f});
        w *= fit;
        h *= fit;
        float x = rc.x, yTop = H - rc.y - rc.h;
        if (txt.align == TextAlign::Center) x += (rc.w - w) * 0.5f;
        if (txt.align == TextAlign::Right) x += rc.w - w;
        if (txt.valign == TextVAlign::Middle) yTop += (rc.h - h) * 0.5f;
        if (txt.valign == TextVAlign::Bottom) yTop += rc.h - h;
        Copy(*t, SDL_Rect{0, 0, t->w, t->h}, SDL_FRect{x, yTop, w, h}, Rgba(uiTint));
        if (drawn) drawn->push_back({&txt.gameObject(), x, H - yTop - h, w, h, px * fit, false});
    }

    // A line as two triangles a segment; each segment reaches half the width past its ends, so
    // joints show no notch. Points on the rectangle's edge put the stroke's edge there, and the
    // corners of slanted ends are held inside it: the line never leaves its rectangle.
    void ListPolyline(Engine& e, const Polyline& line, const Rect& rc, float scale) {
        if (line.points.size() < 2) return;
        const float H = static_cast<float>(e.screenHeight());
        const float half = std::min({std::max(1.5f, line.width * scale) * 0.5f, rc.w * 0.5f, rc.h * 0.5f});
        const uint32_t rgba = Rgba(line.color);
        const SDL_Color c{Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba)};
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Triangles;
        cmd.first = static_cast<uint32_t>(vertices.size());
        cmd.dst = {rc.x, H - rc.y - rc.h, rc.w, rc.h};
        const float x0 = rc.x, x1 = rc.x + rc.w, yTop = H - rc.y - rc.h, yBottom = H - rc.y;
        const auto at = [&](Vec2 p) {
            return Vec2{x0 + half + Clamp(p.x, 0, 1) * (rc.w - 2 * half),
                        yBottom - half - Clamp(p.y, 0, 1) * (rc.h - 2 * half)};
        };
        float bx0 = x1, bx1 = x0, by0 = yBottom, by1 = yTop;
        for (size_t k = 1; k < line.points.size(); ++k) {
            const Vec2 a = at(line.points[k - 1]), b = at(line.points[k]);
            const Vec2 d = b - a;
            const float len = d.Length();
            if (len < 1e-4f) continue;
            const Vec2 u = d / len * half, n{-u.y, u.x};
            const Vec2 a0 = a - u, b0 = b + u;
            for (const Vec2 p : {a0 + n, a0 - n, b0 + n, b0 + n, a0 - n, b0 - n}) {
                const float x = Clamp(p.x, x0, x1), y = Clamp(p.y, yTop, yBottom);
                bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
                vertices.push_back(SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{0, 0}});
            }
        }
        cmd.count = static_cast<uint32_t>(vertices.size()) - cmd.first;
        if (cmd.count == 0) return;
        cmds.push_back(cmd);
        if (drawn) drawn->push_back({&line.gameObject(), bx0, H - by1, bx1 - bx0, by1 - by0});
    }

    static bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0);
    }

    // Lists the UI from `from` while its canvases' order is below `belowOrder`; returns where
    // it stopped.
    size_t ListUi(Engine& e, const std::vector<GameObject*>& ui, size_t from, int belowOrder,
                  const Button* hovered) {
        size_t k = from;
        for (; k < ui.size(); ++k) {
            GameObject* o = ui[k];
            const UiRect* rt = o->GetComponent<UiRect>();
            const Canvas* cv = rt ? rt->canvas() : o->GetComponentInParent<Canvas>();
            if (cv && cv->sortOrder >= belowOrder) break;
            if (!rt) continue;
            const float sf = cv ? cv->ScaleFactor() : 1.0f;
            const Rect rc = rt->ScreenRect();
            uiTint = LooksDisabled(*o) ? kDisabledTint : Color::White();
            if (const Image* img = o->GetComponent<Image>()) {
                const Button* b = hovered ? o->GetComponent<Button>() : nullptr;
                ListImage(e, *img, rc, b && b == hovered && b->interactable && !b->pressed(), o->rotation(), rt->pivot);
                if (drawn) drawn->push_back({o, rc.x, rc.y, rc.w, rc.h, 0, false});
            }
            if (const Polyline* line = o->GetComponent<Polyline>()) ListPolyline(e, *line, rc, sf);
            if (const Text* txt = o->GetComponent<Text>()) {
                float scale = sf;
                for (GameObject* q = o; q && !q->GetComponent<Canvas>(); q = q->parent())
                    scale *= q->localScale().y;
                ListText(e, *txt, rc, scale);
            }
            ++stats.uiElements;
        }
        return k;
    }

    void List(Engine& e) {
        cmds.clear();
        vertices.clear();
        if (drawn) drawn->clear();
        const Camera2D* cam = nullptr;
        sprites.clear();
        for (const auto& o : e.objects()) {
            if (o->destroyRequested() || !o->activeInHierarchy()) continue;
            if (!cam)
                if (auto* c = o->GetComponent<Camera2D>()) cam = c;
            for (const auto& c : o->components())
                if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) sprites.push_back(s);
        }
        // Stable by order without std::stable_sort's buffer: ties keep creation order.
        sortKeys.clear();
        for (size_t k = 0; k < sprites.size(); ++k)
            sortKeys.push_back({sprites[k]->order, static_cast<uint32_t>(k), sprites[k]});
        std::sort(sortKeys.begin(), sortKeys.end(), [](const SortKey& a, const SortKey& b) {
            return a.order != b.order ? a.order < b.order : a.index < b.index;
        });
        for (size_t k = 0; k < sprites.size(); ++k) sprites[k] = sortKeys[k].sprite;
        clearRgba = Rgba(cam ? cam->background : Color::Rgb(0x1B2440)) | 0xFF;
        const Button* hovered = e.ui().HoveredButton();
        size_t i = 0;
        for (; i < sprites.size() && sprites[i]->order < SpriteRenderer::kOverlayOrder; ++i)
            ListSprite(e, cam, *sprites[i]);
        const auto& ui = e.ui().DrawList();
        size_t u = ListUi(e, ui, 0, Canvas::kAboveEverything, hovered);
        for (; i < sprites.size(); ++i) ListSprite(e, cam, *sprites[i]);
        ListUi(e, ui, u, INT32_MAX, hovered);
    }

    static void SetColor(SDL_Renderer* r, uint32_t rgba) {
        SDL_SetRenderDrawColor(r, Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba));
    }

    // Splits a copy into runs of its texture's cells: transparent runs are left out, opaque ones
    // drawn without blending.
    void AddPieces(const DrawCmd& c) {
        const CachedTexture* t = c.cached;
        const bool solidTint = (c.rgba & 0xFF) == 0xFF && c.blend == SDL_BLENDMODE_BLEND;
        Piece whole{&c, c.src, c.dst, c.blend, false, false, c.dst.x, c.dst.y, c.dst.x + c.dst.w,
                    c.dst.y + c.dst.h};
        if (!t || t->cells.empty() || c.src.w <= 0 || c.src.h <= 0) {
            pieces.push_back(whole);
            return;
        }
        float sx = c.dst.w / c.src.w, sy = c.dst.h / c.src.h;
        float ox = c.dst.x, oy = c.dst.y;
        if (software) {
            // SDL's renderer puts copies on whole pixels; a copy within a pixel of its texture's
            // size is a plain blit when it lands exactly on them.
            if (std::abs(c.dst.w - c.src.w) < 1 && std::abs(c.dst.h - c.src.h) < 1)
                sx = sy = 1, ox = std::floor(ox), oy = std::floor(oy);
        }
        auto edgeX = [&](int tx) { return ox + (tx - c.src.x) * sx; };
        auto edgeY = [&](int ty) { return oy + (ty - c.src.y) * sy; };
        const int K = CachedTexture::kCell;
        const int xEnd = c.src.x + c.src.w, yEnd = c.src.y + c.src.h;
        for (int ty0 = c.src.y; ty0 < yEnd;) {
            const int row = ty0 / K;
            const int ty1 = std::min(yEnd, (row + 1) * K);
            float py0 = edgeY(ty0), py1 = edgeY(ty1);
            if (software) py0 = std::floor(py0), py1 = std::floor(py1);
            for (int tx0 = c.src.x; tx0 < xEnd;) {
                const CellFill fill = t->Cell(tx0 / K, row);
                int tx1 = std::min(xEnd, (tx0 / K + 1) * K);
                while (tx1 < xEnd && t->Cell(tx1 / K, row) == fill) tx1 = std::min(xEnd, tx1 + K);
                if (fill != CellFill::Empty) {
                    float px0 = edgeX(tx0), px1 = edgeX(tx1);
                    if (software) px0 = std::floor(px0), px1 = std::floor(px1);
                    if (px1 > px0 && py1 > py0) {
                        const bool opaque = fill == CellFill::Opaque && solidTint;
                        pieces.push_back({&c, SDL_Rect{tx0, ty0, tx1 - tx0, ty1 - ty0},
                                          SDL_FRect{px0, py0, px1 - px0, py1 - py0},
                                          opaque ? SDL_BLENDMODE_NONE : c.blend, opaque, false, px0, py0,
                                          px1, py1});
                    }
                }
                tx0 = tx1;
            }
            ty0 = ty1;
        }
    }

    void AddRotated(const DrawCmd& c) {
        // Bounds of the rotated rectangle, for culling.
        const float a = c.angle * kDegToRad, ca = std::cos(a), sa = std::sin(a);
        const float cx = c.dst.x + c.centre.x, cy = c.dst.y + c.centre.y;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const float u : {c.dst.x - cx, c.dst.x + c.dst.w - cx})
            for (const float v : {c.dst.y - cy, c.dst.y + c.dst.h - cy}) {
                const float x = cx + u * ca - v * sa, y = cy + u * sa + v * ca;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        pieces.push_back({&c, c.src, c.dst, c.blend, false, false, x0 - 1, y0 - 1, x1 + 1, y1 + 1});
    }

    void Draw(int W, int H) {
        pieces.clear();
        for (const DrawCmd& c : cmds) {
            if (c.kind == DrawCmd::Kind::Copy) {
                AddPieces(c);
            } else if (c.kind == DrawCmd::Kind::CopyEx) {
                AddRotated(c);
            } else if (c.kind == DrawCmd::Kind::Triangles) {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (uint32_t k = c.first; k < c.first + c.count; ++k) {
                    const SDL_FPoint q = vertices[k].position;
                    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
                }
                pieces.push_back({&c, {}, c.dst, SDL_BLENDMODE_BLEND, false, false, x0 - 1, y0 - 1, x1 + 1, y1 + 1});
            } else {
                const bool opaque = (c.rgba & 0xFF) == 0xFF;
                pieces.push_back({&c, {}, c.dst, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, opaque,
                                  false, c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h});
            }
        }
        // Back from the top: what opaque pieces hide is not drawn.
        coverage.Reset(W, H);
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            Piece& p = *it;
            p.culled = coverage.Hidden(p.x0, p.y0, p.x1, p.y1);
            if (!p.culled && p.opaque) coverage.Cover(p.x0, p.y0, p.x1, p.y1);
        }
        double pixels = 0;
        if (!coverage.All()) {
            SetColor(r, clearRgba);
            SDL_RenderClear(r);
            pixels += double(W) * H;
        }
        for (const Piece& p : pieces) {
            if (p.culled) continue;
            const DrawCmd& c = *p.cmd;
            const float x0 = std::max(p.x0, 0.0f), y0 = std::max(p.y0, 0.0f);
            const float x1 = std::min(p.x1, float(W)), y1 = std::min(p.y1, float(H));
            if (c.kind != DrawCmd::Kind::CopyEx && x1 > x0 && y1 > y0) pixels += double(x1 - x0) * double(y1 - y0);
            if (c.kind == DrawCmd::Kind::CopyEx) pixels += double(c.dst.w) * c.dst.h;
            // A GPU takes runs of one texture in one blend and tint as one batch of triangles.
            if (!software && c.kind == DrawCmd::Kind::Copy && c.cached) {
                if (c.tex != batch.tex || p.blend != batch.blend || c.rgba != batch.rgba) {
                    FlushBatch();
                    batch = {c.tex, p.blend, c.rgba};
                }
                AddQuad(p, *c.cached);
                continue;
            }
            FlushBatch();
            ++stats.drawCalls;
            if (c.kind == DrawCmd::Kind::Triangles) {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(r, nullptr, vertices.data() + c.first, static_cast<int>(c.count), nullptr, 0);
                continue;
            }
            if (c.kind == DrawCmd::Kind::Fill) {
                SDL_SetRenderDrawBlendMode(r, p.blend);
                SetColor(r, c.rgba);
                SDL_RenderFillRectF(r, &p.dst);
                continue;
            }
            SDL_SetTextureBlendMode(c.tex, p.blend);
            SDL_SetTextureColorMod(c.tex, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8));
            SDL_SetTextureAlphaMod(c.tex, Uint8(c.rgba));
            if (c.kind == DrawCmd::Kind::Copy)
                SDL_RenderCopyF(r, c.tex, &p.src, &p.dst);
            else
                SDL_RenderCopyExF(r, c.tex, &c.src, &c.dst, c.angle, &c.centre,
                                  c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        FlushBatch();
        stats.overdraw = W > 0 && H > 0 ? pixels / (double(W) * H) : 0;
    }

    // The quad of a piece, with the texture coordinates SDL gives a copy of the same rectangles.
    void AddQuad(const Piece& p, const CachedTexture& t) {
        const uint32_t rgba = batch.rgba;
        const SDL_Color col{Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba)};
        const float u0 = float(p.src.x) / float(t.w), u1 = float(p.src.x + p.src.w) / float(t.w);
        const float v0 = float(p.src.y) / float(t.h), v1 = float(p.src.y + p.src.h) / float(t.h);
        const float x0 = p.dst.x, y0 = p.dst.y, x1 = p.dst.x + p.dst.w, y1 = p.dst.y + p.dst.h;
        const int first = static_cast<int>(batchVertices.size());
        batchVertices.push_back({{x0, y0}, col, {u0, v0}});
        batchVertices.push_back({{x1, y0}, col, {u1, v0}});
        batchVertices.push_back({{x1, y1}, col, {u1, v1}});
        batchVertices.push_back({{x0, y1}, col, {u0, v1}});
        for (const int k : {0, 1, 2, 0, 2, 3}) batchIndices.push_back(first + k);
    }

    void FlushBatch() {
        if (batch.tex && !batchIndices.empty()) {
            // Geometry takes its tint from the vertices; the texture's own modulation is unused.
            SDL_SetTextureBlendMode(batch.tex, batch.blend);
            SDL_RenderGeometry(r, batch.tex, batchVertices.data(), static_cast<int>(batchVertices.size()),
                               batchIndices.data(), static_cast<int>(batchIndices.size()));
            ++stats.drawCalls;
        }
        batch = {};
        batchVertices.clear();
        batchIndices.clear();
    }

    void Render(Engine& e) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        ++frame;
        stats = {};
        cache.r = r;
        cache.frame = frame;
        cache.statsOut = &stats;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        if (ow != e.screenWidth() || oh != e.screenHeight()) e.SetScreenSize(ow, oh);
        if (e.sceneLoads() != sceneLoads) {
            sceneLoads = e.sceneLoads();
            sceneFirstFrame = frame;
            dropPending = true;
        }
        List(e);
        if (frame % RenderCache::kTextFrames == 0) cache.EvictText();
        // Once a new scene has run a moment, the pictures it does not draw go.
        if (dropPending && frame >= sceneFirstFrame + 60) {
            cache.DropPicturesUnusedSince(sceneFirstFrame);
            dropPending = false;
        }
        stats.textureBytes = cache.textureBytes();
        // Same list, same textures, same target: the screen already shows this frame.
        const bool same = !invalid && screenshotPath.empty() && ow == shownW && oh == shownH &&
                          clearRgba == shownClearRgba && cache.generation() == shownTextures &&
                          cmds == shown && SameVertices(vertices, shownVertices);
        if (same) {
            stats.drawSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
            return;
        }
        Draw(ow, oh);
        if (!screenshotPath.empty()) {
            WriteScreenshot(screenshotPath);
            screenshotPath.clear();
        }
        stats.drawSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        SDL_RenderPresent(r);
        stats.presented = true;
        ++presented;
        invalid = false;
        shown.swap(cmds);
        shownVertices.swap(vertices);
        shownClearRgba = clearRgba;
        shownTextures = cache.generation();
        shownW = ow;
        shownH = oh;
    }

    bool WriteScreenshot(const std::string& path) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        const bool ok =
            s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok) {
            const std::string why = path + ": " + SDL_GetError();
            log.Warn("render", "cannot write screenshot " + why);
            screenshotFailures.push_back(why);
        }
        if (s) SDL_FreeSurface(s);
        return ok;
    }
};

namespace {

// Whether OpenGL here would be Mesa's rasteriser on the CPU (no GPU driver to reach). SDL's own
// 2D renderer then draws the same frames for a fraction of the CPU time and memory.
bool GlRunsOnTheCpu() {
    if (const char* v = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::strcmp(v, "0") != 0 &&
                                                            SDL_strcasecmp(v, "false") != 0)
        return true;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || (std::strcmp(video, "x11") != 0 && std::strcmp(video, "wayland") != 0)) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return true;
#else
    return false;
#endif
}

bool InitCommon(Log& log) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log.Warn("render", std::string("PNG support missing: ") + IMG_GetError());
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log.Warn("render", std::string("SDL_ttf failed: ") + TTF_GetError());
        return false;
    }
    return true;
}
}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateWindowed(const WindowOptions& opt, Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.Warn("render", std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    InitCommon(log);
    auto impl = std::make_unique<Impl>(log);
    // A renderer the player chose stays; otherwise no GPU means SDL's own renderer, presenting
    // straight to the window rather than through a CPU-emulated OpenGL texture.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = chosen ? SDL_strcasecmp(chosen, "software") == 0 : GlRunsOnTheCpu();
    if (software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    opt.width, opt.height, flags);
    if (!impl->window) {
        log.Warn("render", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!software)
        impl->r = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->r) impl->r = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->r) {
        log.Warn("render", std::string("no renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->r, &info) == 0) {
        impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        log.Write(std::string("render: ") + info.name);
    }
    SDL_SetWindowMinimumSize(impl->window, 480, 270);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, Log& log) {
    InitCommon(log);
    auto impl = std::make_unique<Impl>(log);
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        log.Warn("render", std::string("no offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl->r = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->r) {
        log.Warn("render", std::string("no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    impl->software = true;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::pair<int, int> Renderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->r, &w, &h);
    return {w, h};
}

void Renderer::Render(Engine& engine) { impl_->Render(engine); }
void Renderer::Invalidate() { impl_->invalid = true; }
uint64_t Renderer::presentedFrames() const { return impl_->presented; }

bool Renderer::SaveScreenshot(const std::string& path) { return impl_->WriteScreenshot(path); }

bool Renderer::ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
    SDL_GetRendererOutputSize(impl_->r, width, height);
    rgba->resize(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4);
    return SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba->data(), *width * 4) == 0;
}
void Renderer::RequestScreenshot(const std::string& path) { impl_->screenshotPath = path; }

void Renderer::ToggleFullscreen() {
    if (!impl_->window) return;
    const bool full = SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Window* Renderer::window() const { return impl_->window; }
void Renderer::SetDrawnItems(std::vector<DrawnItem>* out) { impl_->drawn = out; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
const std::vector<std::string>& Renderer::screenshotFailures() const {
    return impl_->screenshotFailures;
}

void Renderer::SetIcon(const std::string& svgPath) {
    if (!impl_->window) return;
    SDL_RWops* rw = SDL_RWFromFile(svgPath.c_str(), "rb");
    if (!rw) return;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 128, 128);
    SDL_RWclose(rw);
    if (s) {
        SDL_SetWindowIcon(impl_->window, s);
        SDL_FreeSurface(s);
    }
}

}  // namespace bp
