#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace bp {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: bottom-left corner
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// Root of a UI tree: lays its descendants out in a reference resolution scaled to the window.
class Canvas final : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0: scale by width, 1: by height, between: log blend
    int sortOrder = 0;
    // Canvases from this order up draw over the overlay sprites too (full-screen adverts).
    static constexpr int kAboveEverything = 10000;
    float ScaleFactor() const;  // screen pixels per reference unit
};

// Where a UI object sits inside its parent's rectangle (reference units, y up).
class UiRect final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Rectangle size (for anchors that do not stretch, the size itself).
    void SetSize(Vec2 size) { sizeDelta = size; }
    Rect LocalRect() const;     // in the parent rect's reference units
    Rect LocalRectIn(const Rect& parent) const;
    Rect ReferenceRect() const;  // in the canvas's reference units
    Rect ScreenRect() const;    // in screen pixels, y up
    Canvas* canvas() const;
};

// Shrinks its object (never grows it) about its pivot until its rectangle, with `margin` kept
// free on every side, fits inside the parent's: a block laid out for a 16:9 screen then holds
// on 4:3 tablets and on short, wide phones alike. Follows the screen every frame.
class FitInParent final : public Component {
public:
    Vec2 margin{0, 0};  // reference units
    void Start() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();
};

// The one look of a control that cannot be used now, on every screen: a button, toggle, slider
// or text field that is not interactable is drawn, with everything on it, through this tint.
inline constexpr Color kDisabledTint{0.58f, 0.58f, 0.64f, 0.55f};
// True when `o` is such a control or lies on one.
bool LooksDisabled(const GameObject& o);

// Pointer events in screen pixels, y up from the bottom edge.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    bool dragging = false;
};

// A component that takes pointer events; the UI finds it on the object under the press or on
// that object's nearest ancestor that has one, and keeps sending it that pointer's events.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual bool WantsDrag() const { return true; }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image final : public Component {
public:
    std::string sprite;         // asset path of an SVG/PNG; empty draws a plain rectangle
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;       // 0..1, used with a fill method
    bool raycastTarget = true;  // blocks and receives presses
    bool preserveAspect = false;
};

// A line through points given in the object's rectangle: (0, 0) its bottom-left corner,
// (1, 1) its top-right. Drawn as one strip of quads, `width` reference units thick, all of it
// inside the rectangle: a point on an edge (or beyond, which counts as on it) has the stroke's
// outer side on that edge.
class Polyline final : public Component {
public:
    Color color = Color::White();
    float width = 4;  // reference units; never thinner than 1.5 pixels on screen
    std::vector<Vec2> points;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A text label; lines break at "\r\n" (or "\n"). Rendered to a texture only when it changes.
class Text final : public Component {
public:
    float fontSize = 40;  // reference units
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = true;
    float outline = 0;            // reference units; 0: none
    Color outlineColor{0, 0, 0, 0.6f};
    bool raycastTarget = false;
    // Texts of one non-empty group are drawn at one size, the largest at which each fits its
    // rectangle, so the labels of buttons side by side shrink together rather than each alone.
    std::string fitGroup;

    const std::string& text() const { return text_; }
    void SetText(std::string s) {
        if (s != text_) {
            text_ = std::move(s);
            ++version_;
        }
    }
    uint64_t version() const { return version_; }

private:
    std::string text_;
    uint64_t version_ = 1;
};

class Button final : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::function<void()> onClick;
    // Sprites for the states; empty keeps the image's sprite.
    std::string normalSprite, pressedSprite, disabledSprite;
    // Whether not being interactable shows the shared disabled look; off for a button whose
    // non-interactable state means "chosen" (a tab), drawn by its disabled sprite alone.
    bool disabledLook = true;

    void Update() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    bool WantsDrag() const override { return false; }
    bool pressed() const { return pressed_; }
    // Runs the click as a press would (when interactable).
    void Click();

private:
    bool pressed_ = false;
};

class Toggle final : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::function<void(bool)> onValueChanged;
    std::string onSprite, offSprite;  // shown on this object's Image

    bool isOn() const { return isOn_; }
    // Setting a different value raises onValueChanged, as a player's change would.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void OnPointerClick(const PointerEventData&) override;
    bool WantsDrag() const override { return false; }
    void Update() override;

private:
    bool isOn_ = true;
};

class Slider final : public Component, public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 10;
    bool wholeNumbers = true;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    UiRect* fillRect = nullptr;    // stretched from the left to the value
    UiRect* handleRect = nullptr;  // moved to the value

    float value() const { return value_; }
    // Setting a different value raises onValueChanged.
    void SetValue(float v);
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void Update() override;

private:
    void SetFromScreen(Vec2 p);
    float value_ = 0;
};

// One-line text entry; typing goes to it while it has focus; end of editing on Return, on a
// press elsewhere, or on Escape (which restores nothing: the text stays as typed).
class InputField final : public Component, public PointerHandler {
public:
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    int characterLimit = 16;
    bool interactable = true;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string s);
    bool focused() const { return focused_; }
    void Focus();
    void EndEdit();

    void OnPointerClick(const PointerEventData&) override;
    bool WantsDrag() const override { return false; }
    void Update() override;
    void OnDestroy() override;

private:
    std::string text_;
    bool focused_ = false;
    float caretTime_ = 0;
};

}  // namespace bp
