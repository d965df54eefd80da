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

struct SvgInfo {
    float w = 0, h = 0;
    bool ok = false;
    bool svg = true;
    std::string data;
    // The root element (offsets into data) and its view box, to rasterise a part of the picture.
    size_t rootBegin = 0, rootEnd = 0;
    float vbX = 0, vbY = 0, vbW = 0, vbH = 0;
};

// What a cell of a texture holds, judged with a margin of kCellMargin texels around it, so a
// filtered copy of the cell alone draws the same pixels as a copy of the whole texture.
enum class CellFill : uint8_t { Empty, Opaque, Mixed };

struct CachedTexture {
    static constexpr int kCell = 32;
    static constexpr int kCellMargin = 2;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastFrame = 0;
    // A picture rasterised in part: where this texture sits in the whole picture's raster.
    int ox = 0, oy = 0, fullW = 0, fullH = 0;
    int cols = 0, rows = 0;
    std::vector<CellFill> cells;  // rows x cols; empty: not known, every cell mixed
    // A copy's source may reach a texel past the edge (whole texels of a clipped copy): the
    // edge cells stand for it.
    CellFill Cell(int col, int row) const {
        if (cells.empty()) return CellFill::Mixed;
        col = col < 0 ? 0 : col >= cols ? cols - 1 : col;
        row = row < 0 ? 0 : row >= rows ? rows - 1 : row;
        return cells[static_cast<size_t>(row * cols + col)];
    }
};

// The part of a picture's raster (whole-picture pixels) that a texture is wanted for.
struct RasterWindow {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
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
    // The whole picture's raster size for drawing it at `dw` x `dh` pixels: the drawn size
    // itself, or a size step when the picture keeps being drawn at new sizes.
    bool RasterSize(const Engine& e, const std::string& path, float dw, float dh, int* rw, int* rh);
    // Whether the picture has kept being rasterised anew (animated, or moving across the screen
    // while rasterised in part): it is then rasterised whole, in size steps.
    bool Restless(const std::string& path) const;
    // A texture of `path` rasterised at `rw` x `rh` (from RasterSize), or of the part `window`
    // of that raster when given (a picture far larger than what shows of it). Kept until a
    // scene that does not draw it has run for a moment.
    CachedTexture* Texture(const Engine& e, const std::string& path, int rw, int rh,
                           const RasterWindow* window = nullptr);
    // Frees pictures last drawn before `frame` (the first frame of the scene now shown).
    void DropPicturesUnusedSince(uint64_t frame);
    // The texture of a label at a pixel size; an unchanged label costs no string work.
    CachedTexture* Label(const Text& txt, int px, int outline);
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
