#pragma once

// The renderer's caches: pictures rasterised once per size, label textures made only when a
// label's text or look changes. Private to platform/.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/renderer.h"

namespace bp {

class Engine;
class Log;
class Text;
struct Color;

struct SvgInfo {
    float w = 0, h = 0;
    bool ok = false;
    bool svg = true;
    std::string data;
};

struct CachedTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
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

class RenderCache final {
public:
    explicit RenderCache(Log& log) : log(log) {}
    ~RenderCache();
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

    // Set by the renderer: where textures are made, the frame number, what to count.
    SDL_Renderer* r = nullptr;
    uint64_t frame = 0;
    RenderStats* statsOut = nullptr;

    // Keyed by the asset's relative path, so a frame builds no path strings.
    const SvgInfo& Info(const Engine& e, const std::string& rel);
    // A texture of `path` at least `dw` x `dh` pixels (rasterised in size steps, then kept).
    CachedTexture* Texture(const Engine& e, const std::string& path, float dw, float dh);
    // The texture of a label at a pixel size; an unchanged label costs no string work.
    CachedTexture* Label(const Text& txt, int px, int outline);
    // Drops label textures not drawn for a few seconds.
    void EvictText();
    // Frees every texture and font (before the renderer and SDL_ttf go).
    void Clear();
    // Changes whenever a texture is made or freed.
    uint64_t generation() const { return generation_; }
    // Pixels held in textures, 4 bytes each.
    size_t textureBytes() const { return textureBytes_; }

private:
    TTF_Font* Font(int px, bool bold, int outline);
    SDL_Surface* RenderLines(TTF_Font* f, const std::string& text, SDL_Color c, int align);
    CachedTexture* TextTexture(const TextKey& key);
    // Makes the texture of a surface and counts it.
    CachedTexture MakeTexture(SDL_Surface* s);
    void Free(CachedTexture& t);

    struct TextSlot {
        TextKey key;
        CachedTexture* texture = nullptr;
    };

    Log& log;
    RenderStats scratchStats;
    std::unordered_map<std::string, SvgInfo> svgInfo;
    std::unordered_map<std::string, CachedTexture> textures;  // path#rasterWidth
    std::unordered_map<TextKey, CachedTexture, TextKeyHash> texts;
    std::unordered_map<int, TTF_Font*> fonts;
    std::unordered_map<const Text*, TextSlot> textSlots;
    std::string keyScratch;
    uint64_t generation_ = 0;
    size_t textureBytes_ = 0;
    RenderStats& stats() { return statsOut ? *statsOut : scratchStats; }
};

}  // namespace bp
