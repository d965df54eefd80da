#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"

namespace bp::build {

// Small helpers that scenes use to lay out objects; every value stays visible at the call site.

struct Anchor {
    Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f}, pivot{0.5f, 0.5f};
};
inline constexpr Anchor kCenter{};
inline constexpr Anchor kTopLeft{{0, 1}, {0, 1}, {0, 1}};
inline constexpr Anchor kTop{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor kTopRight{{1, 1}, {1, 1}, {1, 1}};
inline constexpr Anchor kLeft{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
inline constexpr Anchor kRight{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
inline constexpr Anchor kBottomLeft{{0, 0}, {0, 0}, {0, 0}};
inline constexpr Anchor kBottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
inline constexpr Anchor kBottomRight{{1, 0}, {1, 0}, {1, 0}};
inline constexpr Anchor kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}};

// The least height (and width) of anything pressed, reference units: 44 pixels on the
// smallest window, 640x360, as a fingertip needs.
inline constexpr float kMinControl = 132;

// A canvas in the 1920x1080 reference resolution.
GameObject& MakeCanvas(Engine& e, const std::string& name = "Canvas", int sortOrder = 0);
// A plain UI object with a rectangle.
GameObject& UiObject(Engine& e, GameObject& parent, const std::string& name, const Anchor& a,
                     Vec2 pos, Vec2 size);
GameObject& MakeImage(Engine& e, GameObject& parent, const std::string& name,
                      const std::string& sprite, const Anchor& a, Vec2 pos, Vec2 size);
Text& MakeText(Engine& e, GameObject& parent, const std::string& name, const std::string& text,
               float fontSize, const Anchor& a, Vec2 pos, Vec2 size,
               TextAlign align = TextAlign::Center);
// An orange (or secondary) button with a label; returns the button.
Button& MakeButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label,
                   const Anchor& a, Vec2 pos, Vec2 size, std::function<void()> onClick,
                   bool primary = true);
// The labels of buttons made by MakeButton that stand side by side, drawn at one size: the
// largest each of them fits at, so a long label does not stand out smaller than its neighbours.
void OneLabelSize(const std::vector<Button*>& row);
// A round button with an icon (ui/icon_<icon>.svg).
Button& MakeIconButton(Engine& e, GameObject& parent, const std::string& name, const std::string& icon,
                       const Anchor& a, Vec2 pos, float size, std::function<void()> onClick);
// A full-screen backdrop picture.
GameObject& MakeBackdrop(Engine& e, GameObject& canvas, const std::string& sprite);
// A world sprite.
GameObject& MakeSprite(Engine& e, const std::string& name, const std::string& sprite, Vec3 pos,
                       Vec2 size, int order, GameObject* parent = nullptr);
// The scene camera.
GameObject& MakeCamera(Engine& e, float halfHeight, Color background, Vec3 pos = {0, 0, 0});

}  // namespace bp::build
