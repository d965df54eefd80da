/*
 * Assembles scene objects from an engine object plus the components it needs, and hands back a
 * reference so the caller can adjust it further. UI pieces are layered: UiObject places a
 * rectangle under a parent, images and texts add their component to it, and buttons combine an
 * image with a text or icon child. World sprites and the camera skip that chain and take world
 * units instead of canvas units.
 */
#include "scenes/ui_builder.h"

namespace bp::build {

GameObject& MakeCanvas(Engine& e, const std::string& name, int sortOrder) {
    GameObject& o = e.CreateObject(name);
    auto& c = o.AddComponent<Canvas>();
    // Positions and sizes passed to the UI helpers are in units of this 1920x1080 layout, not
    // screen pixels.
    c.referenceResolution = {1920, 1080};
    c.matchWidthOrHeight = 0.5f;
    c.sortOrder = sortOrder;
    return o;
}

// With a stretching anchor, size is added to the parent's size, so {-40, -20} leaves the rectangle
// 40 narrower and 20 lower than its parent.
GameObject& UiObject(Engine& e, GameObject& parent, const std::string& name, const Anchor& a,
                     Vec2 pos, Vec2 size) {
    GameObject& o = e.CreateObject(name, &parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = a.min;
    r.anchorMax = a.max;
    r.pivot = a.pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

GameObject& MakeImage(Engine& e, GameObject& parent, const std::string& name,
                      const std::string& sprite, const Anchor& a, Vec2 pos, Vec2 size) {
    GameObject& o = UiObject(e, parent, name, a, pos, size);
    o.AddComponent<Image>().sprite = sprite;
    return o;
}

Text& MakeText(Engine& e, GameObject& parent, const std::string& name, const std::string& text,
               float fontSize, const Anchor& a, Vec2 pos, Vec2 size, TextAlign align) {
    GameObject& o = UiObject(e, parent, name, a, pos, size);
    auto& t = o.AddComponent<Text>();
    t.fontSize = fontSize;
    t.align = align;
    t.SetText(text);
    return t;
}

Button& MakeButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label,
                   const Anchor& a, Vec2 pos, Vec2 size, std::function<void()> onClick, bool primary) {
    GameObject& o = MakeImage(e, parent, name, primary ? "ui/btn_primary.svg" : "ui/btn_secondary.svg",
                              a, pos, size);
    auto& b = o.AddComponent<Button>();
    b.normalSprite = primary ? "ui/btn_primary.svg" : "ui/btn_secondary.svg";
    b.pressedSprite = primary ? "ui/btn_primary_pressed.svg" : "";
    b.disabledSprite = "ui/btn_disabled.svg";
    b.onClick = std::move(onClick);
    // The font follows the button's height: 100 units give 38. Keep the "Label" suffix, since
    // OneLabelSize and the scenes find this child by the button's name plus "Label".
    Text& t = MakeText(e, o, name + "Label", label, size.y * 0.38f, kStretch, {0, 6}, {-40, -20});
    t.outline = 2;
    t.outlineColor = {0, 0, 0, 0.35f};
    return b;
}

// Puts the labels of a row into one fit group named after its first button, so "Play" gives
// "PlayRow". Rows whose first buttons share a name would share a group; buttons without a text
// label are passed over.
void OneLabelSize(const std::vector<Button*>& row) {
    // front() on an empty vector is undefined.
    if (row.empty()) return;
    const std::string group = row.front()->gameObject().name() + "Row";
    for (Button* b : row)
        if (GameObject* label = b->gameObject().FindChild(b->gameObject().name() + "Label"))
            if (Text* t = label->GetComponent<Text>()) t->fitGroup = group;
}

Button& MakeIconButton(Engine& e, GameObject& parent, const std::string& name, const std::string& icon,
                       const Anchor& a, Vec2 pos, float size, std::function<void()> onClick) {
    GameObject& o = MakeImage(e, parent, name, "ui/btn_round.svg", a, pos, {size, size});
    auto& b = o.AddComponent<Button>();
    b.onClick = std::move(onClick);
    GameObject& ic = MakeImage(e, o, name + "Icon", "ui/icon_" + icon + ".svg", kCenter, {0, 4},
                               {size * 0.6f, size * 0.6f});
    // The icon takes no pointer hits, leaving them to the round button beneath.
    ic.GetComponent<Image>()->raycastTarget = false;
    return b;
}

GameObject& MakeBackdrop(Engine& e, GameObject& canvas, const std::string& sprite) {
    GameObject& o = MakeImage(e, canvas, "Backdrop", sprite, kStretch, {0, 0}, {0, 0});
    return o;
}

GameObject& MakeSprite(Engine& e, const std::string& name, const std::string& sprite, Vec3 pos,
                       Vec2 size, int order, GameObject* parent) {
    GameObject& o = e.CreateObject(name, parent);
    // Relative to the parent when one is given.
    o.SetLocalPosition(pos);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = sprite;
    s.size = size;
    s.order = order;
    return o;
}

// halfHeight is half the visible world height: 7.5 shows 15 units, and the width follows the
// window's shape.
GameObject& MakeCamera(Engine& e, float halfHeight, Color background, Vec3 pos) {
    GameObject& o = e.CreateObject("MainCamera");
    o.SetLocalPosition(pos);
    auto& c = o.AddComponent<Camera2D>();
    c.halfHeight = halfHeight;
    c.background = background;
    return o;
}

}  // namespace bp::build
