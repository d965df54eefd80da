#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render_cache.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "platform/ui_system.h"

namespace bp {

// ---------------------------------------------------------------- camera

float Camera2D::PixelsPerUnit() const {
    return static_cast<float>(engine().screenHeight()) / (2.0f * halfHeight);
}

Vec2 Camera2D::WorldToScreen(Vec2 w) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit();
    return {(w.x - c.x) * ppu + engine().screenWidth() * 0.5f,
            (w.y - c.y) * ppu + engine().screenHeight() * 0.5f};
}

Vec2 Camera2D::ScreenToWorld(Vec2 s) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit();
    return {(s.x - engine().screenWidth() * 0.5f) / ppu + c.x,
            (s.y - engine().screenHeight() * 0.5f) / ppu + c.y};
}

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

}  // namespace

struct Renderer::Impl {
    Log& log;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* r = nullptr;
    RenderStats stats;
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
        const int tx0 = static_cast<int>(std::floor((x0 - dst.x) * sx));
        const int ty0 = static_cast<int>(std::floor((y0 - dst.y) * sy));
        const int tx1 = static_cast<int>(std::ceil((x1 - dst.x) * sx));
        const int ty1 = static_cast<int>(std::ceil((y1 - dst.y) * sy));
        const SDL_Rect part{src.x + tx0, src.y + ty0, std::max(1, tx1 - tx0), std::max(1, ty1 - ty0)};
        const SDL_FRect to{dst.x + tx0 / sx, dst.y + ty0 / sy, (tx1 - tx0) / sx, (ty1 - ty0) / sy};
        Copy(t, part, to, rgba, blend);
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
        CachedTexture* t = cache.Texture(e, s.sprite, wpx, hpx);
        if (!t) return;
        const float H = static_cast<float>(e.screenHeight());
        SDL_FRect dst{originScreen.x - s.pivot.x * wpx, H - originScreen.y - (1 - s.pivot.y) * hpx,
                      wpx, hpx};
        const uint32_t rgba = Rgba(s.color);
        // Most scenery is unrotated: the plain copy skips the (software) rotozoom entirely.
        if (std::abs(rot) < 0.01f && !s.flipX) {
            CopyClipped(e, *t, SDL_Rect{0, 0, t->w, t->h}, dst, rgba);
        } else {
            DrawCmd c;
            c.kind = DrawCmd::Kind::CopyEx;
            c.tex = t->tex;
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
            c.rgba = Rgba(img.color);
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
        CachedTexture* t = cache.Texture(e, img.sprite, dst.w, dst.h);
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
            c.rgba = Rgba(img.color);
            c.angle = -rot;
            c.centre = {pivot.x * dst.w, (1 - pivot.y) * dst.h};
            cmds.push_back(c);
            return;
        }
        CopyClipped(e, *t, src, dst, Rgba(img.color));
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
        Copy(*t, SDL_Rect{0, 0, t->w, t->h}, SDL_FRect{x, yTop, w, h}, 0xFFFFFFFF);
    }

    // A line as two triangles a segment; each segment reaches half the width past its ends, so
    // joints show no notch.
    void ListPolyline(Engine& e, const Polyline& line, const Rect& rc, float scale) {
        if (line.points.size() < 2) return;
        const float H = static_cast<float>(e.screenHeight());
        const float half = std::max(1.5f, line.width * scale) * 0.5f;
        const uint32_t rgba = Rgba(line.color);
        const SDL_Color c{Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba)};
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Triangles;
        cmd.first = static_cast<uint32_t>(vertices.size());
        cmd.dst = {rc.x, H - rc.y - rc.h, rc.w, rc.h};
        const auto at = [&](Vec2 p) { return Vec2{rc.x + p.x * rc.w, H - (rc.y + p.y * rc.h)}; };
        for (size_t k = 1; k < line.points.size(); ++k) {
            const Vec2 a = at(line.points[k - 1]), b = at(line.points[k]);
            const Vec2 d = b - a;
            const float len = d.Length();
            if (len < 1e-4f) continue;
            const Vec2 u = d / len * half, n{-u.y, u.x};
            const Vec2 a0 = a - u, b0 = b + u;
            for (const Vec2 p : {a0 + n, a0 - n, b0 + n, b0 + n, a0 - n, b0 - n})
                vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}});
        }
        cmd.count = static_cast<uint32_t>(vertices.size()) - cmd.first;
        if (cmd.count > 0) cmds.push_back(cmd);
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
            if (const Image* img = o->GetComponent<Image>()) {
                const Button* b = hovered ? o->GetComponent<Button>() : nullptr;
                ListImage(e, *img, rc, b && b == hovered && !b->pressed(), o->rotation(), rt->pivot);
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

    void Draw(int W, int H) {
        double pixels = 0;
        auto area = [&](const SDL_FRect& d) {
            const float x0 = std::max(d.x, 0.0f), y0 = std::max(d.y, 0.0f);
            const float x1 = std::min(d.x + d.w, float(W)), y1 = std::min(d.y + d.h, float(H));
            return x1 > x0 && y1 > y0 ? double(x1 - x0) * double(y1 - y0) : 0.0;
        };
        SetColor(r, clearRgba);
        SDL_RenderClear(r);
        pixels += double(W) * H;
        for (const DrawCmd& c : cmds) {
            pixels += area(c.dst);
            ++stats.drawCalls;
            if (c.kind == DrawCmd::Kind::Triangles) {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(r, nullptr, vertices.data() + c.first, static_cast<int>(c.count), nullptr, 0);
                continue;
            }
            if (c.kind == DrawCmd::Kind::Fill) {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SetColor(r, c.rgba);
                SDL_RenderFillRectF(r, &c.dst);
                continue;
            }
            SDL_SetTextureBlendMode(c.tex, c.blend);
            SDL_SetTextureColorMod(c.tex, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8));
            SDL_SetTextureAlphaMod(c.tex, Uint8(c.rgba));
            if (c.kind == DrawCmd::Kind::Copy)
                SDL_RenderCopyF(r, c.tex, &c.src, &c.dst);
            else
                SDL_RenderCopyExF(r, c.tex, &c.src, &c.dst, c.angle, &c.centre,
                                  c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        stats.overdraw = W > 0 && H > 0 ? pixels / (double(W) * H) : 0;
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
        List(e);
        if (frame % 120 == 0) cache.EvictText();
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
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    opt.width, opt.height, flags);
    if (!impl->window) {
        log.Warn("render", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl->r = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->r) impl->r = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->r) {
        log.Warn("render", std::string("no renderer: ") + SDL_GetError());
        return nullptr;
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
void Renderer::RequestScreenshot(const std::string& path) { impl_->screenshotPath = path; }

void Renderer::ToggleFullscreen() {
    if (!impl_->window) return;
    const bool full = SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Window* Renderer::window() const { return impl_->window; }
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
