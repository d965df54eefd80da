/*
 * Draws the engine's state into a window or an offscreen surface through SDL. Each Render call
 * lists the frame, which pulls textures from the cache, and then compares the list with the one
 * last presented; equal frames end there, others are cut into pieces, drawn and presented. On a
 * GPU, runs of textured copies are gathered into batches, while SDL's software renderer gets them
 * one by one. The public methods forward to one private object that owns the window, the renderer
 * and the cache. The factories return null if a window or renderer cannot be made.
 */
#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/draw_list.h"
#include "engine/draw_pieces.h"
#include "engine/engine.h"
#include "platform/render_cache.h"

namespace bp {

struct Renderer::Impl {
    Log& log;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* r = nullptr;
    RenderStats stats;
    // Counts every Render call, including those that present nothing; the cache's ages are
    // measured in it.
    uint64_t frame = 0;
    uint64_t presented = 0;
    bool invalid = true;
    std::string screenshotPath;
    std::vector<std::string> screenshotFailures;  // "PATH: reason"

    RenderCache cache;
    // This frame's list and the one on screen.
    DrawList list{cache};
    std::vector<DrawCmd> shown;
    std::vector<DrawVertex> shownVertices;
    DrawPieces cut;
    std::vector<SDL_Vertex> triangles;  // a Triangles command's vertices as SDL takes them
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
    uint32_t shownClearRgba = 0;
    uint64_t shownTextures = 0;
    int shownW = 0, shownH = 0;
    // Room for 1024 quads before the first growth: each takes four vertices (4096) and six indices
    // (6144).
    explicit Impl(Log& l) : log(l), cache(l) {
        shown.reserve(1024);
        shownVertices.reserve(4096);
        triangles.reserve(1024);
        batchVertices.reserve(4096);
        batchIndices.reserve(6144);
    }

    // Runs also for an object a factory gave up halfway, hence the null checks. The software
    // renderer draws into `surface`, so it is destroyed before it.
    ~Impl() {
        cache.Clear();  // textures and fonts go before their renderer and SDL_ttf
        if (r) SDL_DestroyRenderer(r);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
    }

    // The downcast relies on the list's textures coming from RenderCache, which hands out
    // CachedTexture objects.
    static SDL_Texture* Sdl(const DrawTexture* t) {
        return t ? static_cast<const CachedTexture*>(t)->tex : nullptr;
    }
    static SDL_BlendMode Sdl(BlendMode b) {
        return b == BlendMode::Add ? SDL_BLENDMODE_ADD : b == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    }
    static SDL_Rect Sdl(const TexelRect& t) { return {t.x, t.y, t.w, t.h}; }
    static SDL_FRect Sdl(const PixelRect& p) { return {p.x, p.y, p.w, p.h}; }

    static void SetColor(SDL_Renderer* r, uint32_t rgba) {
        SDL_SetRenderDrawColor(r, Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba));
    }

    void Draw(int W, int H) {
        cut.Cut(list, W, H, software);
        double pixels = 0;
        if (!cut.CoverScreen()) {
            SetColor(r, list.clearRgba);
            SDL_RenderClear(r);
            pixels += double(W) * H;
        }
        for (const Piece& p : cut.pieces) {
            if (p.culled) continue;
            const DrawCmd& c = *p.cmd;
            // Only for the overdraw figure: the piece is clipped to the screen before its area is
            // counted. A CopyEx counts its whole rectangle.
            const float x0 = std::max(p.x0, 0.0f), y0 = std::max(p.y0, 0.0f);
            const float x1 = std::min(p.x1, float(W)), y1 = std::min(p.y1, float(H));
            if (c.kind != DrawCmd::Kind::CopyEx && x1 > x0 && y1 > y0) pixels += double(x1 - x0) * double(y1 - y0);
            if (c.kind == DrawCmd::Kind::CopyEx) pixels += double(c.dst.w) * c.dst.h;
            // A GPU takes runs of one texture in one blend and tint as one batch of triangles.
            SDL_Texture* const tex = Sdl(c.tex);
            const SDL_BlendMode blend = Sdl(p.blend);
            if (!software && c.kind == DrawCmd::Kind::Copy && c.cached) {
                // A change of any of the three ends the batch, as one SDL_RenderGeometry call has
                // one texture and blend, and AddQuad takes the tint from `batch`.
                if (tex != batch.tex || blend != batch.blend || c.rgba != batch.rgba) {
                    FlushBatch();
                    batch = {tex, blend, c.rgba};
                }
                AddQuad(p, *c.cached);
                continue;
            }
            // Queued quads lie below this piece, so they have to be drawn before it.
            FlushBatch();
            ++stats.drawCalls;
            if (c.kind == DrawCmd::Kind::Triangles) {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                triangles.clear();
                // No indices are passed, so every three vertices make a triangle.
                for (uint32_t k = c.first; k < c.first + c.count; ++k) {
                    const DrawVertex& v = list.vertices[k];
                    triangles.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
                }
                SDL_RenderGeometry(r, nullptr, triangles.data(), static_cast<int>(c.count), nullptr, 0);
                continue;
            }
            if (c.kind == DrawCmd::Kind::Fill) {
                SDL_SetRenderDrawBlendMode(r, blend);
                SetColor(r, c.rgba);
                const SDL_FRect dst = Sdl(p.dst);
                SDL_RenderFillRectF(r, &dst);
                continue;
            }
            // Blend and tint are stored in the texture and persist, so they are set for each copy;
            // the same texture may have been last drawn with others.
            SDL_SetTextureBlendMode(tex, blend);
            SDL_SetTextureColorMod(tex, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8));
            SDL_SetTextureAlphaMod(tex, Uint8(c.rgba));
            if (c.kind == DrawCmd::Kind::Copy) {
                const SDL_Rect src = Sdl(p.src);
                const SDL_FRect dst = Sdl(p.dst);
                SDL_RenderCopyF(r, tex, &src, &dst);
            } else {
                // CopyEx takes the command's own rectangles rather than the piece's, so a turned
                // picture is drawn whole.
                const SDL_Rect src = Sdl(c.src);
                const SDL_FRect dst = Sdl(c.dst);
                const SDL_FPoint centre{c.centre.x, c.centre.y};
                SDL_RenderCopyExF(r, tex, &src, &dst, c.angle, &centre,
                                  c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            }
        }
        FlushBatch();
        // A value of 1 means as many pixels written as the screen has; a clear followed by a
        // full-screen picture gives 2.
        stats.overdraw = W > 0 && H > 0 ? pixels / (double(W) * H) : 0;
    }

    // The quad of a piece, with the texture coordinates SDL gives a copy of the same rectangles.
    void AddQuad(const Piece& p, const DrawTexture& t) {
        const uint32_t rgba = batch.rgba;
        const SDL_Color col{Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba)};
        // Coordinates run from 0 to 1: source pixels 10 to 30 of a texture 100 wide give 0.1 and
        // 0.3.
        const float u0 = float(p.src.x) / float(t.w), u1 = float(p.src.x + p.src.w) / float(t.w);
        const float v0 = float(p.src.y) / float(t.h), v1 = float(p.src.y + p.src.h) / float(t.h);
        const float x0 = p.dst.x, y0 = p.dst.y, x1 = p.dst.x + p.dst.w, y1 = p.dst.y + p.dst.h;
        const int first = static_cast<int>(batchVertices.size());
        batchVertices.push_back({{x0, y0}, col, {u0, v0}});
        batchVertices.push_back({{x1, y0}, col, {u1, v0}});
        batchVertices.push_back({{x1, y1}, col, {u1, v1}});
        batchVertices.push_back({{x0, y1}, col, {u0, v1}});
        // Two triangles share the diagonal from corner 0 to corner 2. The second quad starts at
        // vertex 4 and adds 4, 5, 6, 4, 6, 7.
        for (const int k : {0, 1, 2, 0, 2, 3}) batchIndices.push_back(first + k);
    }

    // With nothing queued this only resets, and no draw call is counted. The reset sets tex to
    // null, so the next copy starts a batch with its own state.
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
        // The cache has to be set up before List, which makes textures through it.
        cache.r = r;
        cache.frame = frame;
        cache.statsOut = &stats;
        if (cache.fontFile.empty()) {
            cache.fontFile = e.AssetPath("fonts/DejaVuSans.ttf");
            cache.boldFontFile = e.AssetPath("fonts/DejaVuSans-Bold.ttf");
        }
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        if (ow != e.screenWidth() || oh != e.screenHeight()) e.SetScreenSize(ow, oh);
        if (e.sceneLoads() != sceneLoads) {
            sceneLoads = e.sceneLoads();
            sceneFirstFrame = frame;
            dropPending = true;
        }
        list.List(e, stats);
        // Comes after List, so the labels of this frame carry a fresh stamp and are kept. With a
        // pass every 30 frames and an age limit of 30, an unused text goes 31 to 60 frames after
        // its last use.
        if (frame % RenderCache::kTextFrames == 0) cache.EvictText();
        // Once a new scene has run a moment, the pictures it does not draw go.
        if (dropPending && frame >= sceneFirstFrame + 60) {
            // A load seen in frame 200 drops, in frame 260, the pictures last drawn before frame
            // 200. Another load in between starts the wait again.
            cache.DropPicturesUnusedSince(sceneFirstFrame);
            dropPending = false;
        }
        stats.textureBytes = cache.textureBytes();
        // Same list, same textures, same target: the screen already shows this frame.
        const bool same = !invalid && screenshotPath.empty() && ow == shownW && oh == shownH &&
                          list.clearRgba == shownClearRgba && cache.generation() == shownTextures &&
                          list.cmds == shown && DrawList::SameVertices(list.vertices, shownVertices);
        // The lists are not swapped here, so the next call still compares with what is on screen.
        // A pending screenshot or Invalidate makes `same` false.
        if (same) {
            stats.drawSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
            return;
        }
        Draw(ow, oh);
        // Read before the present, after which SDL leaves the back buffer's contents undefined.
        if (!screenshotPath.empty()) {
            WriteScreenshot(screenshotPath);
            screenshotPath.clear();
        }
        // Taken before the present so that waiting for vsync is not counted.
        stats.drawSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        SDL_RenderPresent(r);
        stats.presented = true;
        ++presented;
        invalid = false;
        shown.swap(list.cmds);
        shownVertices.swap(list.vertices);
        shownClearRgba = list.clearRgba;
        shownTextures = cache.generation();
        shownW = ow;
        shownH = oh;
    }

    bool WriteScreenshot(const std::string& path) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        // The chain stops at the first step that fails, and SDL_image reports through SDL's own
        // error string, so one SDL_GetError covers all three.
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
    // Unset, empty, "0" and "false" in any case do not count as a request; "1" does.
    if (const char* v = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::strcmp(v, "0") != 0 &&
                                                            SDL_strcasecmp(v, "false") != 0)
        return true;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || (std::strcmp(video, "x11") != 0 && std::strcmp(video, "wayland") != 0)) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return false;
    // With an error code, a missing /dev/dri gives an empty loop instead of an exception, and the
    // function goes on to return true.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return true;
#else
    return false;
#endif
}

// Missing PNG support only warns; false means no SDL_ttf. TTF_Init counts its calls, so the
// TTF_WasInit test leaves one start for the one TTF_Quit in ~Impl.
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
// Defaulted here, where Impl is complete, as unique_ptr needs the full type to delete it.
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
        // SDL reads these hints when the window and the renderer are created, so they are set
        // first.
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
        // Asked of the renderer itself, since the fallback above can give a software one even when
        // `software` is false.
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
// The next Render draws and presents even if its list is unchanged.
void Renderer::Invalidate() { impl_->invalid = true; }
uint64_t Renderer::presentedFrames() const { return impl_->presented; }

// Reads the target at once, whereas RequestScreenshot waits for the next Render.
bool Renderer::SaveScreenshot(const std::string& path) { return impl_->WriteScreenshot(path); }

// Rows are packed without padding: 1280 x 720 gives 1280 * 720 * 4 = 3,686,400 bytes, in R, G, B,
// A order on a little-endian machine.
bool Renderer::ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
    SDL_GetRendererOutputSize(impl_->r, width, height);
    rgba->resize(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4);
    return SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba->data(), *width * 4) == 0;
}
// One path is held, so a second request before the next Render replaces the first. It also forces
// that Render to draw.
void Renderer::RequestScreenshot(const std::string& path) { impl_->screenshotPath = path; }

void Renderer::ToggleFullscreen() {
    if (!impl_->window) return;
    const bool full = SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Window* Renderer::window() const { return impl_->window; }
// The pointer itself is kept, so the vector has to live for as long as the list may use it.
void Renderer::SetDrawnItems(std::vector<DrawnItem>* out) { impl_->list.drawn = out; }
// The reference shows the latest Render, which resets the figures at its start.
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
        // SDL copies the icon, so the surface can be freed at once.
        SDL_SetWindowIcon(impl_->window, s);
        SDL_FreeSurface(s);
    }
}

}  // namespace bp
