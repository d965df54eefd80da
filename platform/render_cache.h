#pragma once

// The renderer's caches: pictures rasterised once per size, label textures made only when a
// label's text or look changes. Private to platform/.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/renderer.h"

namespace bp {

class Engine;
class Log;
class Text;
struct Color;

// A texture of the cache: the draw list's view of it and the SDL texture itself.
struct CachedTexture : DrawTexture {
    SDL_Texture* tex = nullptr;
    uint64_t lastFrame = 0;
};

struct TextKey {
    std::string text;
    int px;
    bool bold;
    uint32_t rgba;
    int outline;
    uint32_t outlineRgba;
    int align;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const;
};

class RenderCache final : public TextureSource {
public:
    explicit RenderCache(Log& log) : log(log) {}
    ~RenderCache();
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

    // Set by the renderer: where textures are made, the frame number, what to count.
    SDL_Renderer* r = nullptr;
    uint64_t frame = 0;
    RenderStats* statsOut = nullptr;
    // The game's two faces, among its assets (set once by the renderer).
    std::string fontFile, boldFontFile;

    // Keyed by the asset's relative path, so a frame builds no path strings.
    const SvgInfo& Info(const Engine& e, const std::string& rel) override;
    // The whole picture's raster size for drawing it at `dw` x `dh` pixels: the drawn size
    // itself (in each side, out of the picture's shape if drawn so), or a size step when the
    // picture keeps being drawn at new sizes.
    bool RasterSize(const Engine& e, const std::string& path, float dw, float dh, int* rw,
                    int* rh) override;
    // Whether the picture has kept being rasterised anew (animated, or moving across the screen
    // while rasterised in part): it is then rasterised whole, in size steps.
    bool Restless(const std::string& path) const override;
    // A texture of `path` rasterised at `rw` x `rh` (from RasterSize), or of the part `window`
    // of that raster when given (a picture far larger than what shows of it). Kept until a
    // scene that does not draw it has run for a moment.
    CachedTexture* Texture(const Engine& e, const std::string& path, int rw, int rh,
                           const RasterWindow* window = nullptr) override;
    // Frees pictures last drawn before `frame` (the first frame of the scene now shown).
    void DropPicturesUnusedSince(uint64_t frame);
    // The texture of a label at a pixel size; an unchanged label costs no string work.
    CachedTexture* Label(const Text& txt, int px, int outline) override;
    // Drops label textures not drawn for kTextFrames frames.
    void EvictText();
    static constexpr uint64_t kTextFrames = 30;
    // Frees every texture and font (before the renderer and SDL_ttf go).
    void Clear();
    // Changes whenever a texture is made (a freed one is in no frame's list any more, and its
    // address coming back means a new texture).
    uint64_t generation() const { return generation_; }
    // Pixels held in textures, 4 bytes each.
    size_t textureBytes() const { return textureBytes_; }

private:
    TTF_Font* Font(int px, bool bold, int outline);
    SDL_Surface* RenderLines(TTF_Font* f, const std::string& text, SDL_Color c, int align);
    CachedTexture* TextTexture(const TextKey& key);
    // Makes the texture of a surface and counts it; `cells` also maps its transparent and
    // opaque cells.
    CachedTexture MakeTexture(SDL_Surface* s, bool cells);
    void Free(CachedTexture& t);

    struct TextSlot {
        TextKey key;
        CachedTexture* texture = nullptr;
    };

    Log& log;
    RenderStats scratchStats;
    std::unordered_map<std::string, SvgInfo> svgInfo;
    // Pictures drawn at ever new sizes (animated) switch to size steps.
    struct SizeHistory {
        uint64_t since = 0;
        int rasters = 0;
        bool stepped = false;
    };
    std::unordered_map<std::string, SizeHistory> sizeHistory;
    std::unordered_map<std::string, CachedTexture> textures;  // path#rasterWidthxHeight
    std::unordered_map<TextKey, CachedTexture, TextKeyHash> texts;
    std::unordered_map<int, TTF_Font*> fonts;
    std::unordered_map<const Text*, TextSlot> textSlots;
    std::string keyScratch;
    uint64_t generation_ = 0;
    size_t textureBytes_ = 0;
    RenderStats& stats() { return statsOut ? *statsOut : scratchStats; }
};

}  // namespace bp
