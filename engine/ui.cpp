/*
 * Lays out UI rectangles and runs the button, toggle, slider and text field on top of them. Layout
 * is worked out on demand by walking up the parents: the canvas turns the window into reference
 * units, ComputeFrame resolves anchors and scales, and the UiRect getters convert the result.
 * Widgets change state on pointer events or setter calls, run callbacks through Engine::Guard, and
 * copy their state to sprites, anchors or labels in Update. Focus is recorded both in InputField
 * and in UiSystem, and the two must change together.
 */
#include "engine/ui.h"

#include "engine/text_safety.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui_system.h"

namespace bp {

// ---------------------------------------------------------------- layout

float Canvas::ScaleFactor() const {
    const Engine& e = engine();
    // Blending in log space makes doubling one side and halving the other cancel out. A 3840x1080
    // window against 1920x1080 gives logs 1 and 0, so a match of 0.5 scales by 2^0.5, about 1.41.
    const float lw = std::log2(static_cast<float>(e.screenWidth()) / referenceResolution.x);
    const float lh = std::log2(static_cast<float>(e.screenHeight()) / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, matchWidthOrHeight));
}

namespace {

struct UiFrame {
    float sx = 1, sy = 1, ox = 0, oy = 0;  // canvas = local * s + o
    Rect local;
};

// Recurses through the unbroken chain of UiRect parents; the first parent without one ends it, and
// the whole screen in canvas units becomes the base rectangle. Layout and scale stay apart:
// `local` ignores object scales, while s and o gather them from the top down.
UiFrame ComputeFrame(const GameObject& o) {
    const UiRect* r = o.GetComponent<UiRect>();
    const GameObject* parent = o.parent();
    UiFrame pf;
    if (parent && parent->GetComponent<UiRect>()) {
        pf = ComputeFrame(*parent);
    } else {
        const Canvas* c = parent ? parent->GetComponent<Canvas>() : o.GetComponent<Canvas>();
        if (!c) c = o.GetComponentInParent<Canvas>();
        const Engine& e = o.engine();
        const float sf = c ? c->ScaleFactor() : 1.0f;
        pf.local = {0, 0, e.screenWidth() / sf, e.screenHeight() / sf};
        if (!r) return pf;
    }
    if (!r) return pf;
    const Rect L = r->LocalRectIn(pf.local);
    const Vec2 pivotPt{L.x + r->pivot.x * L.w, L.y + r->pivot.y * L.h};
    const Vec3 k = o.localScale();
    UiFrame f;
    f.sx = pf.sx * k.x;
    f.sy = pf.sy * k.y;
    // The offset keeps the pivot still while the object scales: with an unscaled parent, pivot x
    // 100 and scale 0.5, o is 50 and 100 * 0.5 + 50 is 100 again.
    f.ox = pf.sx * (pivotPt.x - pivotPt.x * k.x) + pf.ox;
    f.oy = pf.sy * (pivotPt.y - pivotPt.y * k.y) + pf.oy;
    f.local = L;
    return f;
}

}  // namespace

// Size is the anchor span plus sizeDelta, and the pivot is placed between the anchors, then moved
// by anchoredPosition. In a parent 1920 wide, anchors at 0.5 with sizeDelta 100 give x 910, w 100;
// anchors 0 to 1 with sizeDelta -40 give x 20, w 1880 (pivot 0.5).
Rect UiRect::LocalRectIn(const Rect& p) const {
    const float ax0 = p.x + anchorMin.x * p.w, ay0 = p.y + anchorMin.y * p.h;
    const float ax1 = p.x + anchorMax.x * p.w, ay1 = p.y + anchorMax.y * p.h;
    const float w = (ax1 - ax0) + sizeDelta.x;
    const float h = (ay1 - ay0) + sizeDelta.y;
    const float refX = Lerp(ax0, ax1, pivot.x) + anchoredPosition.x;
    const float refY = Lerp(ay0, ay1, pivot.y) + anchoredPosition.y;
    return {refX - pivot.x * w, refY - pivot.y * h, w, h};
}

Rect UiRect::LocalRect() const { return ComputeFrame(gameObject()).local; }

// Applies the gathered scales to the layout rectangle, so unlike LocalRect the result includes the
// object's own scale and those of its UiRect ancestors.
Rect UiRect::ReferenceRect() const {
    const UiFrame f = ComputeFrame(gameObject());
    return {f.local.x * f.sx + f.ox, f.local.y * f.sy + f.oy, f.local.w * f.sx, f.local.h * f.sy};
}

Rect UiRect::ScreenRect() const {
    const Canvas* c = canvas();
    const float sf = c ? c->ScaleFactor() : 1.0f;
    const Rect r = ReferenceRect();
    return {r.x * sf, r.y * sf, r.w * sf, r.h * sf};
}

Canvas* UiRect::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// Measures with unscaled rectangles on both sides, so the scale set last frame does not feed into
// this one and repeated calls settle on the same value.
void FitInParent::Fit() {
    GameObject& o = gameObject();
    const UiRect* r = o.GetComponent<UiRect>();
    if (!r) return;
    Rect p;
    if (const UiRect* pr = o.parent() ? o.parent()->GetComponent<UiRect>() : nullptr) {
        p = pr->LocalRect();  // children are laid out in the same units
    } else {
        const Canvas* c = r->canvas();
        const float sf = c ? c->ScaleFactor() : 1.0f;
        p = {0, 0, engine().screenWidth() / sf, engine().screenHeight() / sf};
    }
    const Rect L = r->LocalRectIn(p);
    const Vec2 pivot{L.x + r->pivot.x * L.w, L.y + r->pivot.y * L.h};
    // Starting at 1 and taking minimums is what keeps the object from growing.
    float k = 1;
    // Each side limits the scale by how far the pivot is from the parent's edge.
    auto limit = [&k](float room, float extent) {
        // A side the pivot lies on does not move with scale, so it sets no limit and the division
        // by zero is avoided. For a centred block 1200 wide in a parent of 1000 with margin 50,
        // room is 450 and extent 600, giving 0.75.
        if (extent > 1e-3f) k = std::min(k, std::max(room, 0.0f) / extent);
    };
    limit(pivot.x - (p.x + margin.x), pivot.x - L.x);
    limit(p.x + p.w - margin.x - pivot.x, L.x + L.w - pivot.x);
    limit(pivot.y - (p.y + margin.y), pivot.y - L.y);
    limit(p.y + p.h - margin.y - pivot.y, L.y + L.h - pivot.y);
    // The floor keeps the object from collapsing to nothing when a side has no room, even though
    // it may then overflow.
    k = std::max(k, 0.05f);
    const Vec3 s = o.localScale();
    if (s.x != k || s.y != k) o.SetLocalScale({k, k, s.z});
}

// Checks `o` and its ancestors up to, but not including, the nearest Canvas, so a label or icon on
// a disabled control takes its look.
bool LooksDisabled(const GameObject& o) {
    for (const GameObject* q = &o; q && !q->GetComponent<Canvas>(); q = q->parent()) {
        if (const auto* b = q->GetComponent<Button>(); b && !b->interactable && b->disabledLook) return true;
        if (const auto* t = q->GetComponent<Toggle>(); t && !t->interactable) return true;
        if (const auto* s = q->GetComponent<Slider>(); s && !s->interactable) return true;
        if (const auto* f = q->GetComponent<InputField>(); f && !f->interactable) return true;
    }
    return false;
}

// ---------------------------------------------------------------- widgets

void Button::Update() {
    Image* img = gameObject().GetComponent<Image>();
    if (!img) return;
    // Disabled outranks pressed, which outranks normal. A state with an empty sprite falls through
    // to the next, and with none set the image keeps what it shows.
    const std::string& want = !interactable && !disabledSprite.empty() ? disabledSprite
                              : pressed_ && !pressedSprite.empty()     ? pressedSprite
                              : !normalSprite.empty()                  ? normalSprite
                                                                       : img->sprite;
    if (img->sprite != want) img->sprite = want;
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = interactable; }
void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(const PointerEventData&) { Click(); }

// The state is tested at click time, so a button disabled or hidden between press and release does
// nothing.
void Button::Click() {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    if (onClick) engine().Guard(&gameObject(), "button click", onClick);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the callback runs, so the callback reads the new state, and setting the same
    // value from inside it stops at the check above.
    isOn_ = on;
    if (onValueChanged) engine().Guard(&gameObject(), "toggle", [&] { onValueChanged(on); });
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable) SetIsOn(!isOn_);
}

void Toggle::Update() {
    Image* img = gameObject().GetComponent<Image>();
    const std::string& want = isOn_ ? onSprite : offSprite;
    if (img && !want.empty() && img->sprite != want) img->sprite = want;
}

// An empty or reversed range counts as 0 rather than dividing by zero or less.
float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float v) {
    v = Clamp(v, minValue, maxValue);
    // Rounding comes before the comparison, so a drag from 3.1 to 3.4 stays at 3 and raises no
    // event.
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    if (onValueChanged) engine().Guard(&gameObject(), "slider", [&] { onValueChanged(v); });
}

void Slider::SetFromScreen(Vec2 p) {
    if (!interactable) return;
    const UiRect* r = gameObject().GetComponent<UiRect>();
    if (!r) return;
    const Rect s = r->ScreenRect();
    // Clamping holds the value at an end while a drag runs past it; a rectangle without width
    // gives the minimum.
    const float t = s.w > 0 ? Clamp((p.x - s.x) / s.w, 0, 1) : 0;
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEventData& e) { SetFromScreen(e.position); }
void Slider::OnDrag(const PointerEventData& e) { SetFromScreen(e.position); }

void Slider::Update() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        // The fill is sized by anchors alone: value 3 in 0..10 makes it span the left 0.3 of its
        // parent at any width, hence the zeroed sizeDelta and position.
        fillRect->anchorMax = {t, 1};
        fillRect->sizeDelta = {0, 0};
        fillRect->anchoredPosition = {0, 0};
    }
    if (handleRect) {
        // Equal anchors move the handle without stretching it, so its own sizeDelta still sets its
        // size.
        handleRect->anchorMin = {t, 0.5f};
        handleRect->anchorMax = {t, 0.5f};
        handleRect->anchoredPosition = {0, 0};
    }
}

void InputField::SetText(std::string s) { text_ = std::move(s); }

void InputField::Focus() {
    if (!interactable) return;
    focused_ = true;
    caretTime_ = 0;
    engine().ui().SetFocus(this);
    // Must follow SetFocus: ending the previously focused field there switches text input off, and
    // this switches it back on.
    engine().SetTextInput(true);
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before SetFocus, which calls EndEdit on the old field again; that nested call then
    // returns at once and onEndEdit is raised once.
    focused_ = false;
    if (engine().ui().focus() == this) engine().ui().SetFocus(nullptr);
    engine().SetTextInput(false);
    if (onEndEdit) engine().Guard(&gameObject(), "input field", [&] { onEndEdit(text_); });
}

void InputField::OnPointerClick(const PointerEventData&) { Focus(); }

// Gives up focus as EndEdit does, so the UI system keeps no pointer to a destroyed field, but does
// not raise onEndEdit.
void InputField::OnDestroy() {
    if (!focused_) return;
    focused_ = false;
    if (engine().ui().focus() == this) engine().ui().SetFocus(nullptr);
    engine().SetTextInput(false);
}

namespace {
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
// Drops trailing continuation bytes up to and including the byte that leads them, so C3 A9 goes as
// one character.
void PopUtf8(std::string& s) {
    while (!s.empty()) {
        const unsigned char ch = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((ch & 0xC0) != 0x80) break;
    }
}
}  // namespace

void InputField::Update() {
    if (focused_) {
        Input& in = engine().input();
        const std::string& typed = in.text();
        // Append whole UTF-8 characters while under the limit.
        for (size_t i = 0; i < typed.size();) {
            size_t len = 1;
            const char32_t ch = DecodeUtf8(typed, i, &len);
            const bool wellFormed = ch != 0xFFFD || len != 1;
            // The length is counted afresh for each character, so a long run of text arriving in
            // one frame still stops at the limit.
            if (static_cast<int>(Utf8Length(text_)) < characterLimit && wellFormed && !IsRefusedInName(ch))
                text_.append(typed, i, len);
            i += len;
        }
        if (in.GetKeyDown(Key::Backspace)) PopUtf8(text_);
        caretTime_ += engine().time().unscaledDeltaTime;
        if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Escape)) EndEdit();
    }
    // Runs without focus too, so text set from code reaches the label and the caret goes away when
    // editing ends.
    if (textComponent) {
        // The caret shows for the first half of each second; Focus resets the time, so it appears
        // at once.
        const bool caret = focused_ && std::fmod(caretTime_, 1.0f) < 0.5f;
        textComponent->SetText(caret ? text_ + "|" : text_);
    }
    if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !focused_);
}

}  // namespace bp
