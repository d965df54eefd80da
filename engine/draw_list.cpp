/*
 * Turns the scene into a flat list of commands in drawing order, for a backend to draw or to
 * compare with the last frame's. List sorts the sprites and then hands over to ListSprite and
 * ListUi, which get textures through Picture or LabelOf and append to cmds and vertices.
 * SizeFitGroups has to run before ListUi, because ListText reads the group sizes and two-line
 * forms it leaves. The helpers also rely on state their callers set: stats_ once a frame, uiTint_
 * for each UI element.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "engine/ui_system.h"

namespace bp {

namespace {

// Truncates rather than rounds: 0.5 gives 127.
uint8_t Channel(float v) { return static_cast<uint8_t>(Clamp(v, 0, 1) * 255); }

// Red sits in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. ListPolyline
// unpacks the same layout, and List sets the low byte to make the background opaque.
uint32_t Rgba(const Color& c) {
    return (uint32_t(Channel(c.r)) << 24) | (uint32_t(Channel(c.g)) << 16) |
           (uint32_t(Channel(c.b)) << 8) | Channel(c.a);
}

// A hovered button brightens by adding a faint copy of itself.
constexpr uint32_t kHoverGlow = 0xFFFFFF30;

// A picture showing less than this share of itself is rasterised only in the part on screen.
constexpr float kWindowShare = 0.6f;
// At four bytes a texel this is a raster of 512 x 512; one that size or smaller is made whole.
constexpr int kWindowMinBytes = 1 << 20;
constexpr int kWindowSnap = 64;  // texels: a picture moving a little keeps its raster

// Shrink to fit the rectangle rather than spill over it.
float FitIn(const DrawTexture& t, const Rect& rc) {
    // The result is at most 1, so a text is not enlarged, and a side of the rectangle that is zero
    // or less sets no limit. A 200 x 40 label in a 100 x 30 rectangle gives min(1, 0.5, 0.75) =
    // 0.5.
    const float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
    return std::min({1.0f, rc.w > 0 ? rc.w / w : 1.0f, rc.h > 0 ? rc.h / h : 1.0f});
}

// A multi-word label drawn smaller than this share of the size its row-mates want breaks onto
// two lines, if that lets it be drawn larger.
constexpr float kBreakBelow = 0.85f;

int OutlinePx(const Text& txt, float scale) {
    // An outline that is set keeps at least one pixel, where truncation at a small scale would
    // lose it.
    return txt.outline > 0 ? std::max(1, static_cast<int>(txt.outline * scale)) : 0;
}

// A text's scale: its canvas's, times the local scales between them.
float TextScale(const GameObject& o, float canvasScale) {
    // The walk ends at the nearest object with a Canvas, whose own local scale is left out because
    // canvasScale stands for it. Only the y scale counts: a canvas scale of 2 under a parent
    // scaled by 0.5 gives 1.
    float scale = canvasScale;
    for (const GameObject* q = &o; q && !q->GetComponent<Canvas>(); q = q->parent()) scale *= q->localScale().y;
    return scale;
}

}  // namespace

DrawList::DrawList(TextureSource& textures) : textures_(textures) {
    sprites_.reserve(512);
    sortKeys_.reserve(512);
    cmds.reserve(1024);
    vertices.reserve(4096);
}

DrawList::~DrawList() = default;

// Complements DrawCmd's comparison, which sees only the range of vertices a command takes and not
// their contents. Comparing bytes works because DrawVertex has no padding (8 + 4 + 8 bytes); the
// empty case keeps a null data() away from memcmp.
bool DrawList::SameVertices(const std::vector<DrawVertex>& a, const std::vector<DrawVertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(DrawVertex)) == 0);
}

void DrawList::Copy(const DrawTexture& t, TexelRect src, PixelRect dst, uint32_t rgba,
                    BlendMode blend) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Copy;
    c.tex = &t;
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
void DrawList::CopyClipped(const Engine& e, const DrawTexture& t, TexelRect src, PixelRect dst,
                           uint32_t rgba, BlendMode blend) {
    const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, W), y1 = std::min(dst.y + dst.h, H);
    // Nothing shows, or the destination has no area; the second test also keeps the divisions
    // below away from zero.
    if (x1 <= x0 || y1 <= y0 || dst.w <= 0 || dst.h <= 0) return;
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) {
        Copy(t, src, dst, rgba, blend);
        return;
    }
    // Source texels per screen pixel. For 100 texels over 200 pixels starting at x = -51, sx is
    // 0.5 and tx0 = floor(25.5) = 25, so the part lands at -51 + 25 / 0.5 = -1. Up to a texel
    // hangs over the edge, and in return the picture keeps the scale and position of the full
    // copy.
    const float sx = src.w / dst.w, sy = src.h / dst.h;
    // Whole source texels, and the destination widened to match them exactly.
    // Rounding may reach a texel past either end: the part stays inside the source.
    const int tx0 = std::max(0, static_cast<int>(std::floor((x0 - dst.x) * sx)));
    const int ty0 = std::max(0, static_cast<int>(std::floor((y0 - dst.y) * sy)));
    const int tx1 = std::min(src.w, static_cast<int>(std::ceil((x1 - dst.x) * sx)));
    const int ty1 = std::min(src.h, static_cast<int>(std::ceil((y1 - dst.y) * sy)));
    if (tx1 <= tx0 || ty1 <= ty0) return;
    // tx0 and ty0 count from the corner of src, which may itself be only a part of the texture, as
    // for a vertically filled image.
    const TexelRect part{src.x + tx0, src.y + ty0, std::max(1, tx1 - tx0), std::max(1, ty1 - ty0)};
    const PixelRect to{dst.x + tx0 / sx, dst.y + ty0 / sy, (tx1 - tx0) / sx, (ty1 - ty0) / sy};
    Copy(t, part, to, rgba, blend);
}

// The texture for drawing `path` over `dst` (screen pixels, y down), and where that texture
// lands: a picture mostly off screen is rasterised only in the part that shows.
DrawTexture* DrawList::Picture(const Engine& e, const std::string& path, PixelRect& dst, bool mayWindow) {
    int rw = 0, rh = 0;
    if (!textures_.RasterSize(e, path, dst.w, dst.h, &rw, &rh)) return nullptr;
    const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
    const float vx0 = std::max(dst.x, 0.0f), vy0 = std::max(dst.y, 0.0f);
    const float vx1 = std::min(dst.x + dst.w, W), vy1 = std::min(dst.y + dst.h, H);
    // Callers allow a window only where the whole picture is not needed: no turn, flip or partial
    // fill. The byte count is taken in double because rw * rh * 4 could overflow an int. A 1000 x
    // 1000 raster drawn at that size with half of it on screen passes: 4,000,000 bytes, and a
    // share of 0.5.
    const bool window = mayWindow && rw > 0 && rh > 0 && vx1 > vx0 && vy1 > vy0 && !textures_.Restless(path) &&
                        static_cast<double>(rw) * rh * 4 > kWindowMinBytes &&
                        (vx1 - vx0) * (vy1 - vy0) < kWindowShare * dst.w * dst.h;
    if (!window) return textures_.Texture(e, path, rw, rh);
    const float sx = rw / dst.w, sy = rh / dst.h;
    const int m = DrawTexture::kCellMargin;
    // Both snap outwards, so the window still covers what shows: 130 goes down to 128 and up to
    // 192, held between 0 and the raster's size.
    auto down = [](int v) { return std::max(0, v / kWindowSnap * kWindowSnap); };
    auto up = [](int v, int limit) { return std::min(limit, (v + kWindowSnap - 1) / kWindowSnap * kWindowSnap); };
    RasterWindow win;
    // The visible edges in raster pixels, widened by the cell margin before snapping. With a
    // raster of 2000 over 1000 pixels from x = -300, sx is 2 and the left edge is 600 - 2 = 598,
    // which snaps down to 576.
    win.x0 = down(static_cast<int>(std::floor((vx0 - dst.x) * sx)) - m);
    win.y0 = down(static_cast<int>(std::floor((vy0 - dst.y) * sy)) - m);
    win.x1 = up(static_cast<int>(std::ceil((vx1 - dst.x) * sx)) + m, rw);
    win.y1 = up(static_cast<int>(std::ceil((vy1 - dst.y) * sy)) + m, rh);
    DrawTexture* t = textures_.Texture(e, path, rw, rh, &win);
    // Moves dst from the whole picture to the part this texture holds, going by the texture's own
    // offset and size. In the example above, ox = 576 puts the left edge at -300 + 576 / 2 = -12.
    if (t) dst = {dst.x + t->ox / sx, dst.y + t->oy / sy, t->w / sx, t->h / sy};
    return t;
}

void DrawList::ListSprite(Engine& e, const Camera2D* cam, SpriteRenderer& s) {
    GameObject& o = s.gameObject();
    Affine2 m = o.LocalToWorld();
    // Bodies draw between their last two physics steps.
    for (GameObject* q = &o; q; q = q->parent()) {
        if (auto* rb = q->GetComponent<Rigidbody2D>()) {
            Vec2 pos;
            float rot;
            if (rb->DrawPose(e.time().interpolation, &pos, &rot)) {
                // bodyNow.Inverse() * m is the sprite's place relative to the body, so a sprite on
                // a child object keeps its offset while the body is moved to its drawn pose.
                const Affine2 bodyNow = q->LocalToWorld();
                const Vec3 sc = q->localScale();
                const Affine2 bodyDraw = Affine2::Trs(pos, rot, {sc.x, sc.y});
                m = bodyDraw * bodyNow.Inverse() * m;
            }
            // Only the nearest body up the hierarchy counts, whether or not it gave a pose.
            break;
        }
    }
    // The lengths of the transformed unit axes give the scale with all parents included and the
    // rotation taken out.
    const float sx = m.ApplyVector({1, 0}).Length(), sy = m.ApplyVector({0, 1}).Length();
    const float rot = std::atan2(m.b, m.a) * kRadToDeg;
    const float ppu = cam ? cam->PixelsPerUnit() : 20.0f;
    const float wpx = s.size.x * sx * ppu, hpx = s.size.y * sy * ppu;
    if (wpx < 0.5f || hpx < 0.5f || s.sprite.empty()) return;
    // Without a camera the world's origin is at the middle of the screen, at 20 pixels a unit.
    const Vec2 originScreen =
        cam ? cam->WorldToScreen({m.tx, m.ty})
            : Vec2{m.tx * ppu + e.screenWidth() * 0.5f, m.ty * ppu + e.screenHeight() * 0.5f};
    // Cull what is far off screen.
    const float reach = wpx + hpx;
    // Width plus height is at least the diagonal, so with a pivot inside the sprite no corner
    // reaches further than this at any angle.
    if (originScreen.x < -reach || originScreen.x > e.screenWidth() + reach ||
        originScreen.y < -reach || originScreen.y > e.screenHeight() + reach)
        return;
    const float H = static_cast<float>(e.screenHeight());
    // World and UI positions run y up and PixelRect runs y down, so the top edge is measured from
    // H. On a screen 720 high, an origin at 100 with a height of 40 and a pivot of 0.5 gives 720 -
    // 100 - 20 = 600.
    PixelRect dst{originScreen.x - s.pivot.x * wpx, H - originScreen.y - (1 - s.pivot.y) * hpx,
                  wpx, hpx};
    const uint32_t rgba = Rgba(s.color);
    // Recorded before Picture, which may shrink dst to the part that is rasterised; the item keeps
    // the full rectangle, turned back to y up.
    if (drawn && s.order >= SpriteRenderer::kOverlayOrder)
        drawn->push_back({&o, dst.x, H - dst.y - dst.h, dst.w, dst.h, 0, true});
    // Most scenery is unrotated: the plain copy skips the (software) rotozoom entirely.
    const bool plain = std::abs(rot) < 0.01f && !s.flipX;
    DrawTexture* t = Picture(e, s.sprite, dst, plain);
    if (!t) return;
    if (plain) {
        CopyClipped(e, *t, TexelRect{0, 0, t->w, t->h}, dst, rgba);
    } else {
        DrawCmd c;
        c.kind = DrawCmd::Kind::CopyEx;
        c.tex = t;
        c.cached = t;
        c.src = {0, 0, t->w, t->h};
        c.dst = dst;
        c.rgba = rgba;
        // The sign changes because the y axis is flipped between world and screen.
        c.angle = -rot;
        // Measured from the top left corner of dst. This holds only while dst covers the whole
        // picture, which passing plain as false to Picture ensures.
        c.centre = {s.pivot.x * wpx, (1 - s.pivot.y) * hpx};
        c.flip = s.flipX;
        cmds.push_back(c);
    }
    ++stats_->sprites;
}

// A UI picture turns with its object's rotation, about its rectangle's pivot (the layout
// itself ignores rotation: needles and markers on a dial).
void DrawList::ListImage(Engine& e, const Image& img, const Rect& rc, bool glow, float rot, Vec2 pivot) {
    const float H = static_cast<float>(e.screenHeight());
    float fill = img.fillMethod == FillMethod::None ? 1.0f : Clamp(img.fillAmount, 0, 1);
    if (fill <= 0) return;
    PixelRect dst{rc.x, H - rc.y - rc.h, rc.w, rc.h};
    if (img.sprite.empty()) {
        if (img.fillMethod == FillMethod::Horizontal) dst.w *= fill;
        // A vertical fill keeps the bottom: at 0.25 a rectangle 100 high moves down by 75 and is
        // 25 high.
        if (img.fillMethod == FillMethod::Vertical) dst.y += dst.h * (1 - fill), dst.h *= fill;
        DrawCmd c;
        c.kind = DrawCmd::Kind::Fill;
        c.dst = dst;
        c.rgba = Rgba(Tinted(img.color));
        cmds.push_back(c);
        return;
    }
    if (img.preserveAspect) {
        const SvgInfo& info = textures_.Info(e, img.sprite);
        if (info.ok && info.w > 0 && info.h > 0) {
            // The smaller ratio fits both sides. A 200 x 100 picture in a 100 x 100 rectangle gets
            // k = 0.5 and is drawn 100 x 50, with 25 pixels free above and below. If the picture's
            // size is not known, dst stays the full rectangle.
            const float k = std::min(rc.w / info.w, rc.h / info.h);
            const float w = info.w * k, h = info.h * k;
            dst = {rc.x + (rc.w - w) * 0.5f, H - rc.y - rc.h + (rc.h - h) * 0.5f, w, h};
        }
    }
    // A partial fill needs the whole picture, because the code below cuts src and dst by the same
    // share of it.
    DrawTexture* t = Picture(e, img.sprite, dst, img.fillMethod == FillMethod::None && std::abs(rot) < 0.01f);
    if (!t) return;
    TexelRect src{0, 0, t->w, t->h};
    if (img.fillMethod == FillMethod::Horizontal) {
        // At least one texel, so that a tiny fill does not leave an empty source.
        src.w = std::max(1, static_cast<int>(t->w * fill));
        dst.w *= fill;
    } else if (img.fillMethod == FillMethod::Vertical) {
        // Takes the bottom rows to match the bottom part of dst: of 64 rows at 0.25, sh is 16 and
        // src.y is 48.
        const int sh = std::max(1, static_cast<int>(t->h * fill));
        src.y = t->h - sh;
        src.h = sh;
        dst.y += dst.h * (1 - fill);
        dst.h *= fill;
    }
    if (std::abs(rot) >= 0.01f) {
        DrawCmd c;
        c.kind = DrawCmd::Kind::CopyEx;
        c.tex = t;
        c.src = src;
        c.dst = dst;
        c.rgba = Rgba(Tinted(img.color));
        c.angle = -rot;
        c.centre = {pivot.x * dst.w, (1 - pivot.y) * dst.h};
        cmds.push_back(c);
        return;
    }
    CopyClipped(e, *t, src, dst, Rgba(Tinted(img.color)));
    // Goes after the normal copy with the same source and destination, so the glow follows the
    // picture's shape.
    if (glow) CopyClipped(e, *t, src, dst, kHoverGlow, BlendMode::Add);
}

// Hands back in px the whole font size it asked for, at least 4, even when no texture comes back.
// Callers multiply it by FitIn to get the size the text is drawn at.
DrawTexture* DrawList::LabelOf(const Text& txt, float scale, int* px) {
    *px = std::max(4, static_cast<int>(std::lround(txt.fontSize * scale)));
    return textures_.Label(txt, *px, OutlinePx(txt, scale));
}

// Tries each space as the break, measures the result as a label and keeps the best one in
// twoLines_, where ListText finds it. Setting used is what keeps the entry from being erased at
// the end of SizeFitGroups.
float DrawList::TwoLineFit(const Text& txt, int px, int outline, float rw, float rh) {
    TwoLines& two = twoLines_[&txt];
    two.used = true;
    if (!two.text) two.text = std::make_unique<Text>();
    Text& s = *two.text;
    // Copied on each call, ahead of the early return, so a new colour reaches the kept text
    // without measuring again.
    s.color = txt.color;
    s.outlineColor = txt.outlineColor;
    s.bold = txt.bold;
    s.align = txt.align;
    s.valign = txt.valign;
    s.fontSize = txt.fontSize;
    s.outline = txt.outline;
    // A remembered 0 is returned too, so a label that cannot be broken is not tried again each
    // frame.
    if (two.source == txt.text() && two.px == px && two.outline == outline && two.rw == rw && two.rh == rh)
        return two.fitPx;
    two.source = txt.text();
    two.px = px;
    two.outline = outline;
    two.rw = rw;
    two.rh = rh;
    two.fitPx = 0;
    const std::string& text = txt.text();
    // A text with its own line breaks is not broken further.
    if (text.find('\n') != std::string::npos) return 0;
    std::string best;
    int bestW = 0;
    const Rect rc{0, 0, rw, rh};
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        // A space at either end would leave one line empty.
        if (at == 0 || at + 1 == text.size()) continue;
        // The newline takes the place of the space: "New big game" is tried as "New / big game"
        // and then as "New big / game".
        s.SetText(text.substr(0, at) + "\n" + text.substr(at + 1));
        const DrawTexture* t = textures_.Label(s, px, outline);
        if (!t) continue;
        const float fitPx = static_cast<float>(px) * FitIn(*t, rc);
        // Of breaks fitting at one size, the one with the shorter long line: lines more even.
        if (fitPx > two.fitPx + 0.5f || (fitPx > two.fitPx - 0.5f && t->w < bestW)) {
            // Sizes within half a pixel count as equal. After a break of 20 px and 90 texels wide,
            // one of 19.8 px and 80 wide replaces it, although fitPx drops a little.
            two.fitPx = fitPx;
            bestW = t->w;
            best = s.text();
        }
    }
    // If no break worked this is empty, but fitPx is then 0 and the caller does not mark the label
    // as broken.
    s.SetText(best);
    return two.fitPx;
}

// Measures each grouped label on one line first, then settles one size per group, breaking labels
// that hold the others back. The groups and labels point into the Text components, so they are
// good only for the frame that built them.
void DrawList::SizeFitGroups(const std::vector<GameObject*>& ui) {
    fitGroups_.clear();
    fitLabels_.clear();
    for (auto& [txt, two] : twoLines_) two.used = false;
    for (GameObject* o : ui) {
        const Text* txt = o->GetComponent<Text>();
        const UiRect* rt = o->GetComponent<UiRect>();
        if (!txt || !rt || txt->fitGroup.empty() || txt->text().empty()) continue;
        const Canvas* cv = rt->canvas();
        const float scale = TextScale(*o, cv ? cv->ScaleFactor() : 1.0f);
        int px = 0;
        const DrawTexture* t = LabelOf(*txt, scale, &px);
        if (!t) continue;
        const Rect rc = rt->ScreenRect();
        fitLabels_.push_back({txt, px, OutlinePx(*txt, scale), rc.w, rc.h, px * FitIn(*t, rc), 0, false});
        if (std::find_if(fitGroups_.begin(), fitGroups_.end(),
                         [&](const FitGroup& g) { return *g.name == txt->fitGroup; }) == fitGroups_.end())
            fitGroups_.push_back({&txt->fitGroup, 0});
    }
    for (FitGroup& g : fitGroups_) {
        auto in = [&](const FitLabel& l) { return l.txt->fitGroup == *g.name; };
        float top = 0, second = 0;  // the two largest one-line sizes of the row
        for (const FitLabel& l : fitLabels_)
            if (in(l)) {
                // second must be updated before top, as it needs the old one. Sizes 10, 20, 15
                // give top 10, 20, 20 and second 0, 10, 15.
                second = std::max(second, std::min(top, l.one));
                top = std::max(top, l.one);
            }
        g.px = top;
        for (FitLabel& l : fitLabels_) {
            if (!in(l)) continue;
            // Only a label left well below the largest of its row-mates is measured on two lines.
            const float mates = l.one == top ? second : top;
            // The largest label is compared with the second largest, so it does not ask for a
            // break itself. With mates at 20 and 18, a label at 12 is under 0.85 * 20 = 17 and is
            // measured on two lines; the 18 is not.
            if (l.one < kBreakBelow * mates) {
                l.two = TwoLineFit(*l.txt, l.px, l.outline, l.rw, l.rh);
                l.broken = l.two > l.one;
            }
            // The whole group takes its smallest size. Take labels of 20, 12 (18 on two lines) and
            // 10 (11 on two lines): the group gets 11, and the second label goes back to one line
            // below, since its 12 is enough.
            g.px = std::min(g.px, l.broken ? l.two : l.one);
        }
        // A label that fits the row's size on one line stays on one.
        for (FitLabel& l : fitLabels_)
            if (in(l) && l.broken && l.one >= g.px - 0.01f) l.broken = false;
    }
    // Drops the forms of labels not measured this time. Their Text may be gone already, but the
    // key is only an address here and is not followed.
    std::erase_if(twoLines_, [](const auto& kv) { return !kv.second.used; });
}

void DrawList::ListText(Engine& e, const Text& txt, const Rect& rc, float scale) {
    if (txt.text().empty()) return;
    const Text* shown = &txt;
    float groupPx = 0;
    if (!txt.fitGroup.empty()) {
        for (const FitGroup& g : fitGroups_)
            if (*g.name == txt.fitGroup) groupPx = g.px;
        // The entry is sure to exist: broken is set only after TwoLineFit has made it in this
        // frame.
        for (const FitLabel& l : fitLabels_)
            if (l.txt == &txt && l.broken) shown = twoLines_.at(&txt).text.get();
    }
    int px = 0;
    DrawTexture* t = LabelOf(*shown, scale, &px);
    if (!t) return;
    const float H = static_cast<float>(e.screenHeight());
    float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float fit = FitIn(*t, rc);
    // The group's size as a share of the raster's: a label made at 30 px in a group of 20 is
    // scaled by at most 0.67. Taking the minimum still keeps it inside its own rectangle.
    if (groupPx > 0) fit = std::min(fit, groupPx / static_cast<float>(px));
    w *= fit;
    h *= fit;
    // Starts at the top left corner, y down; left and top alignment need no shift.
    float x = rc.x, yTop = H - rc.y - rc.h;
    if (txt.align == TextAlign::Center) x += (rc.w - w) * 0.5f;
    if (txt.align == TextAlign::Right) x += rc.w - w;
    if (txt.valign == TextVAlign::Middle) yTop += (rc.h - h) * 0.5f;
    if (txt.valign == TextVAlign::Bottom) yTop += rc.h - h;
    // Only the disabled tint travels in the command; the text's own colours reach the texture
    // source with the Text itself.
    Copy(*t, TexelRect{0, 0, t->w, t->h}, PixelRect{x, yTop, w, h}, Rgba(uiTint_));
    // Names the label's own object even when the two-line copy is what gets drawn.
    if (drawn) drawn->push_back({&txt.gameObject(), x, H - yTop - h, w, h, px * fit, false, shown == &txt ? 1 : 2});
}

// A line as two triangles a segment; each segment reaches half the width past its ends, so
// joints show no notch. Points on the rectangle's edge put the stroke's edge there, and the
// corners of slanted ends are held inside it: the line never leaves its rectangle.
void DrawList::ListPolyline(Engine& e, const Polyline& line, const Rect& rc, float scale) {
    if (line.points.size() < 2) return;
    const float H = static_cast<float>(e.screenHeight());
    // The stroke is at least 1.5 pixels wide, and half of it at most half of either side, so the
    // inset below does not turn negative. In a 100 x 2 rectangle a width of 6 gives half = min(3,
    // 50, 1) = 1.
    const float half = std::min({std::max(1.5f, line.width * scale) * 0.5f, rc.w * 0.5f, rc.h * 0.5f});
    const uint32_t rgba = Rgba(line.color);
    const uint8_t cr = uint8_t(rgba >> 24), cg = uint8_t(rgba >> 16), cb = uint8_t(rgba >> 8),
                  ca = uint8_t(rgba);
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Triangles;
    // The vertices vector is shared by all lines of the frame, so a command remembers where its
    // own begin.
    cmd.first = static_cast<uint32_t>(vertices.size());
    cmd.dst = {rc.x, H - rc.y - rc.h, rc.w, rc.h};
    const float x0 = rc.x, x1 = rc.x + rc.w, yTop = H - rc.y - rc.h, yBottom = H - rc.y;
    // Maps points from 0..1 into the rectangle less half a stroke on each side, with y = 0 at the
    // bottom. For x from 100 to 300 and half = 2, 0 lands at 102 and 1 at 298.
    const auto at = [&](Vec2 p) {
        return Vec2{x0 + half + Clamp(p.x, 0, 1) * (rc.w - 2 * half),
                    yBottom - half - Clamp(p.y, 0, 1) * (rc.h - 2 * half)};
    };
    // The box starts inside out, so the first vertex sets all four sides.
    float bx0 = x1, bx1 = x0, by0 = yBottom, by1 = yTop;
    for (size_t k = 1; k < line.points.size(); ++k) {
        const Vec2 a = at(line.points[k - 1]), b = at(line.points[k]);
        const Vec2 d = b - a;
        const float len = d.Length();
        // Repeated points have no direction, and normalising them would divide by zero.
        if (len < 1e-4f) continue;
        // Both have the length half: u runs along the segment and lengthens its ends, n runs
        // across it and gives the two sides.
        const Vec2 u = d / len * half, n{-u.y, u.x};
        const Vec2 a0 = a - u, b0 = b + u;
        // Six corners for two triangles that share the edge from b0 + n to a0 - n.
        for (const Vec2 p : {a0 + n, a0 - n, b0 + n, b0 + n, a0 - n, b0 - n}) {
            const float x = Clamp(p.x, x0, x1), y = Clamp(p.y, yTop, yBottom);
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
            vertices.push_back(DrawVertex{x, y, cr, cg, cb, ca, 0, 0});
        }
    }
    cmd.count = static_cast<uint32_t>(vertices.size()) - cmd.first;
    // All points fell together: no vertices were added, so there is nothing to draw.
    if (cmd.count == 0) return;
    cmds.push_back(cmd);
    if (drawn) drawn->push_back({&line.gameObject(), bx0, H - by1, bx1 - bx0, by1 - by0});
}

// Lists the UI from `from` while its canvases' order is below `belowOrder`; returns where
// it stopped.
size_t DrawList::ListUi(Engine& e, const std::vector<GameObject*>& ui, size_t from, int belowOrder,
                        const Button* hovered) {
    size_t k = from;
    for (; k < ui.size(); ++k) {
        GameObject* o = ui[k];
        const UiRect* rt = o->GetComponent<UiRect>();
        const Canvas* cv = rt ? rt->canvas() : o->GetComponentInParent<Canvas>();
        // Relies on the elements coming in canvas order, as it stops at the first one that reaches
        // the limit. That element is not consumed: its index is returned for the next call to
        // start from. An element without a canvas does not stop the listing.
        if (cv && cv->sortOrder >= belowOrder) break;
        if (!rt) continue;
        const float sf = cv ? cv->ScaleFactor() : 1.0f;
        const Rect rc = rt->ScreenRect();
        // Has to be set before the three listing calls below, which all take their tint or none
        // from this element's turn.
        uiTint_ = LooksDisabled(*o) ? kDisabledTint : Color::White();
        if (const Image* img = o->GetComponent<Image>()) {
            const Button* b = hovered ? o->GetComponent<Button>() : nullptr;
            // No glow while the button is held down or cannot be used.
            ListImage(e, *img, rc, b && b == hovered && b->interactable && !b->pressed(), o->rotation(), rt->pivot);
            if (drawn) drawn->push_back({o, rc.x, rc.y, rc.w, rc.h, 0, false});
        }
        // An object's line goes over its own image, and its text over both.
        if (const Polyline* line = o->GetComponent<Polyline>()) ListPolyline(e, *line, rc, sf);
        if (const Text* txt = o->GetComponent<Text>()) ListText(e, *txt, rc, TextScale(*o, sf));
        ++stats_->uiElements;
    }
    return k;
}

// Starts the frame's lists afresh; clearing keeps the vectors' storage for reuse. The passes then
// run in drawing order, and each later pass covers the earlier ones.
void DrawList::List(Engine& e, RenderStats& stats) {
    stats_ = &stats;
    cmds.clear();
    vertices.clear();
    if (drawn) drawn->clear();
    const Camera2D* cam = nullptr;
    sprites_.clear();
    for (const auto& o : e.objects()) {
        if (o->destroyRequested() || !o->activeInHierarchy()) continue;
        // The first active object with a camera wins; any further cameras are ignored.
        if (!cam)
            if (auto* c = o->GetComponent<Camera2D>()) cam = c;
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) sprites_.push_back(s);
    }
    // Stable by order without std::stable_sort's buffer: ties keep creation order.
    sortKeys_.clear();
    for (size_t k = 0; k < sprites_.size(); ++k)
        sortKeys_.push_back({sprites_[k]->order, static_cast<uint32_t>(k), sprites_[k]});
    std::sort(sortKeys_.begin(), sortKeys_.end(), [](const SortKey& a, const SortKey& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (size_t k = 0; k < sprites_.size(); ++k) sprites_[k] = sortKeys_[k].sprite;
    clearRgba = Rgba(cam ? cam->background : Color::Rgb(0x1B2440)) | 0xFF;
    const Button* hovered = e.ui().HoveredButton();
    size_t i = 0;
    // i and u carry over between passes, so no sprite or element is listed twice. Sprites of order
    // 0 and 5 go here, then the canvases below kAboveEverything, then sprites from kOverlayOrder
    // up, and last the remaining canvases.
    for (; i < sprites_.size() && sprites_[i]->order < SpriteRenderer::kOverlayOrder; ++i)
        ListSprite(e, cam, *sprites_[i]);
    const auto& ui = e.ui().DrawList();
    SizeFitGroups(ui);
    size_t u = ListUi(e, ui, 0, Canvas::kAboveEverything, hovered);
    for (; i < sprites_.size(); ++i) ListSprite(e, cam, *sprites_[i]);
    ListUi(e, ui, u, INT32_MAX, hovered);
}

}  // namespace bp
