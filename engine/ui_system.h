#pragma once

#include <cstdint>
#include <vector>

#include "engine/input.h"
#include "engine/ui.h"

namespace bp {

class Engine;
class GameObject;
class InputField;

// Routes pointer input to UI objects and lists them in drawing order.
// A press goes to the topmost raycast target under it, then that pointer's moves and release
// go to the same handler until it is released (every finger independently).
class UiSystem final {
public:
    explicit UiSystem(Engine& engine);

    void HandlePointer(const PointerInput& p);
    void CancelAll();  // drops every held pointer (scene loads)

    // UI objects under canvases, back to front; rebuilt on each call, storage reused.
    const std::vector<GameObject*>& DrawList();
    // Topmost raycast target at a screen point, or null.
    GameObject* HitTest(Vec2 screen);

    // The interactable button under the mouse while it hovers (no finger ever hovers), or null.
    Button* HoveredButton();
    // The mouse left the window.
    void ClearHover() { hovering_ = false; }

    void SetFocus(InputField* f);
    InputField* focus() const { return focus_; }

    static constexpr float kDragThreshold = 8;  // pixels

private:
    struct Held {
        int id;
        uint64_t objectId;
        PointerHandler* handler;
        GameObject* object;
        PointerEventData data;
        bool dragging;
    };
    void Collect(GameObject& o);
    Held* FindHeld(int id);
    bool Alive(const Held& h) const;

    Engine& engine_;
    std::vector<GameObject*> drawList_;
    std::vector<GameObject*> canvases_;
    std::vector<Held> held_;
    InputField* focus_ = nullptr;
    bool hovering_ = false;
    Vec2 hoverAt_;
};

}  // namespace bp
