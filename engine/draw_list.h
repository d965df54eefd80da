#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace bp {

class Button;
class Camera2D;
class Engine;
class GameObject;
class Image;
class Polyline;
class SpriteRenderer;
class Text;
struct Rect;

// Where one thing landed on screen in a frame (pixels, y up): a UI image, text or line (the
// box of its stroke), or a world sprite drawn over the UI. For layout checks.
struct DrawnItem {
    const GameObject* object = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    float textPx = 0;          // texts: the font size as drawn, after shrinking to fit
    bool overUi = false;       // a world sprite drawn over the UI
    int lines = 1;             // texts: the lines drawn, 2 for a label broken to fit its row
};

struct RenderStats {
    int sprites = 0;
    int uiElements = 0;
    int textRenders = 0;      // text textures made this frame
    int rasterizations = 0;   // SVG rasterizations this frame
    int drawCalls = 0;        // copies and fills sent to SDL
    bool presented = false;   // false: the frame was the same as the last, nothing was drawn
    double overdraw = 0;      // pixels drawn / screen pixels (0 when nothing was drawn)
    size_t textureBytes = 0;  // pictures and labels held by the caches
    double drawSeconds = 0;   // CPU time spent drawing this frame
};

enum class BlendMode : uint8_t { Blend, Add, None };

// Texels of a texture.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Screen pixels, y down from the top edge.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// A corner of a triangle: screen pixels (y down), colour, texture coordinates.
struct DrawVertex {
    float x = 0, y = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
};

// What a cell of a texture holds, judged with a margin of kCellMargin texels around it, so a
// filtered copy of the cell alone draws the same pixels as a copy of the whole texture.
enum class CellFill : uint8_t { Empty, Opaque, Mixed };

// A texture as the draw list sees it: its size, its place in its picture, its cells.
struct DrawTexture {
    static constexpr int kCell = 32;
    static constexpr int kCellMargin = 2;
    int w = 0, h = 0;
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

struct SvgInfo {
    float w = 0, h = 0;
    bool ok = false;
    bool svg = true;
    std::string data;
    // The root element (offsets into data) and its view box, to rasterise a part of the picture.
    size_t rootBegin = 0, rootEnd = 0;
    float vbX = 0, vbY = 0, vbW = 0, vbH = 0;
};

// Where the draw list gets its textures: the platform's texture cache.
class TextureSource {
public:
    // Keyed by the asset's relative path, so a frame builds no path strings.
    virtual const SvgInfo& Info(const Engine& e, const std::string& rel) = 0;
    // The whole picture's raster size for drawing it at `dw` x `dh` pixels.
    virtual bool RasterSize(const Engine& e, const std::string& path, float dw, float dh, int* rw,
                            int* rh) = 0;
    // Whether the picture has kept being rasterised anew (it is then rasterised whole).
    virtual bool Restless(const std::string& path) const = 0;
    // `path` rasterised at `rw` x `rh`, or only the part `window` of that raster.
    virtual DrawTexture* Texture(const Engine& e, const std::string& path, int rw, int rh,
                                 const RasterWindow* window = nullptr) = 0;
    // The texture of a label at a pixel size.
    virtual DrawTexture* Label(const Text& txt, int px, int outline) = 0;

protected:
    ~TextureSource() = default;
};

// One copy or fill of a frame, as a backend will get it. A frame's list is compared with the
// last one's: equal lists draw equal pixels.
struct DrawCmd {
    enum class Kind : uint8_t { Fill, Copy, CopyEx, Triangles };
    Kind kind = Kind::Copy;
    bool flip = false;
    BlendMode blend = BlendMode::Blend;
    uint32_t rgba = 0xFFFFFFFF;  // tint of a copy, colour of a fill
    const DrawTexture* tex = nullptr;
    const DrawTexture* cached = nullptr;  // the texture whose cells split a copy
    TexelRect src{};
    PixelRect dst{};
    float angle = 0;
    Vec2 centre{};
    uint32_t first = 0, count = 0;  // Triangles: the frame's vertices they take
    bool operator==(const DrawCmd& o) const {
        return kind == o.kind && first == o.first && count == o.count && flip == o.flip && blend == o.blend && rgba == o.rgba &&
               tex == o.tex && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
               src.h == o.src.h && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
               dst.h == o.dst.h && angle == o.angle && centre.x == o.centre.x &&
               centre.y == o.centre.y;
    }
};

// The list of a frame: world sprites through the scene's camera, then the UI, then overlay
// sprites, each as copies of textures, fills and triangles in drawing order.
class DrawList final {
public:
    explicit DrawList(TextureSource& textures);
    ~DrawList();

    // Lists the engine's scene, counting sprites and UI elements into stats.
    void List(Engine& e, RenderStats& stats);
    static bool SameVertices(const std::vector<DrawVertex>& a, const std::vector<DrawVertex>& b);

    std::vector<DrawCmd> cmds;
    std::vector<DrawVertex> vertices;  // of the Triangles commands
    uint32_t clearRgba = 0;            // the background under everything
    // While set, each frame lists what it draws into it (cleared at the frame's start).
    std::vector<DrawnItem>* drawn = nullptr;

private:
    void Copy(const DrawTexture& t, TexelRect src, PixelRect dst, uint32_t rgba,
              BlendMode blend = BlendMode::Blend);
    void CopyClipped(const Engine& e, const DrawTexture& t, TexelRect src, PixelRect dst,
                     uint32_t rgba, BlendMode blend = BlendMode::Blend);
    DrawTexture* Picture(const Engine& e, const std::string& path, PixelRect& dst, bool mayWindow);
    void ListSprite(Engine& e, const Camera2D* cam, SpriteRenderer& s);
    void ListImage(Engine& e, const Image& img, const Rect& rc, bool glow, float rot, Vec2 pivot);
    DrawTexture* LabelOf(const Text& txt, float scale, int* px);
    // The size each group of texts is drawn at this frame, and which of them break in two.
    void SizeFitGroups(const std::vector<GameObject*>& ui);
    // The largest size `txt` fits a rw x rh rectangle at on two lines broken at a space (0: no
    // space to break at); the two-line form is kept to draw.
    float TwoLineFit(const Text& txt, int px, int outline, float rw, float rh);
    void ListText(Engine& e, const Text& txt, const Rect& rc, float scale);
    void ListPolyline(Engine& e, const Polyline& line, const Rect& rc, float scale);
    size_t ListUi(Engine& e, const std::vector<GameObject*>& ui, size_t from, int belowOrder,
                  const Button* hovered);
    Color Tinted(Color c) const {
        return {c.r * uiTint_.r, c.g * uiTint_.g, c.b * uiTint_.b, c.a * uiTint_.a};
    }

    TextureSource& textures_;
    RenderStats* stats_ = nullptr;
    Color uiTint_ = Color::White();  // the UI element being listed: the disabled look or none
    std::vector<SpriteRenderer*> sprites_;
    struct SortKey {
        int order;
        uint32_t index;
        SpriteRenderer* sprite;
    };
    std::vector<SortKey> sortKeys_;
    struct FitGroup {
        const std::string* name;
        float px;  // drawn font size, pixels
    };
    std::vector<FitGroup> fitGroups_;
    // The texts of fit groups this frame and their sizes.
    struct FitLabel {
        const Text* txt;
        int px, outline;  // font size and outline, pixels, before fitting
        float rw, rh;     // its rectangle
        float one, two;   // drawn font size on one line, on two (0: not measured or no space)
        bool broken;
    };
    std::vector<FitLabel> fitLabels_;
    // Two-line forms of labels, by label; remeasured when the text, size or rectangle change.
    struct TwoLines {
        std::unique_ptr<Text> text;
        std::string source;
        int px = 0, outline = 0;
        float rw = 0, rh = 0, fitPx = 0;
        bool used = false;
    };
    std::unordered_map<const Text*, TwoLines> twoLines_;
};

}  // namespace bp
