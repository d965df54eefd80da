#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace bp::overlay {

// Small layout helpers for the screens the SDK substitutes draw over the game (they live
// below the game's own UI kit, so they carry their own).

inline UiRect& Place(GameObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

inline UiRect& Stretch(GameObject& o) {
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return r;
}

inline Text& Label(Engine& e, GameObject& parent, const char* name, const std::string& s,
                   float size, Vec2 pos, Vec2 box, TextAlign align = TextAlign::Center) {
    GameObject& o = e.CreateObject(name, &parent);
    Place(o, {0.5f, 0.5f}, pos, box);
    auto& t = o.AddComponent<Text>();
    t.fontSize = size;
    t.align = align;
    t.SetText(s);
    return t;
}

// A full-screen canvas above everything the game draws.
inline GameObject& Root(Engine& e, const char* name, int sortOrder) {
    GameObject& root = e.CreateObject(name);
    root.AddComponent<Canvas>().sortOrder = sortOrder;
    return root;
}

}  // namespace bp::overlay
