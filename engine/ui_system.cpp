/*
 * Turns raw pointer input into widget events and keeps track of the one focused text field. Canvas
 * trees are flattened into a back-to-front list, which hit testing reads from the end so that the
 * topmost target wins. A press picks a handler and records it in held_ under the pointer's id.
 * Later moves and the release go to that record wherever the pointer is, until the release,
 * CancelAll or the loss of the object removes it.
 */
#include "engine/ui_system.h"

#include <algorithm>

#include "engine/engine.h"

namespace bp {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    drawList_.reserve(256);
    canvases_.reserve(8);
    held_.reserve(8);
}

// Adds a parent before its children, so children draw over it and later siblings over earlier
// ones. An inactive or dying object takes its whole subtree out of the list.
void UiSystem::Collect(GameObject& o) {
    if (o.destroyRequested() || !o.activeSelf()) return;
    drawList_.push_back(&o);
    for (GameObject* c : o.children()) Collect(*c);
}

// Returns a member buffer that the next call refills, and HitTest makes such a call, so the
// reference should not be kept across one.
const std::vector<GameObject*>& UiSystem::DrawList() {
    drawList_.clear();
    canvases_.clear();
    for (const auto& o : engine_.objects())
        if (!o->destroyRequested() && o->GetComponent<Canvas>() && o->activeInHierarchy())
            canvases_.push_back(o.get());
    // Insertion sort: stable, and unlike std::stable_sort it never allocates (a few canvases).
    for (size_t i = 1; i < canvases_.size(); ++i) {
        GameObject* c = canvases_[i];
        const int order = c->GetComponent<Canvas>()->sortOrder;
        size_t j = i;
        for (; j > 0 && canvases_[j - 1]->GetComponent<Canvas>()->sortOrder > order; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
    // Starts from the children, so a canvas object's own components are not listed through its own
    // entry.
    for (GameObject* c : canvases_)
        for (GameObject* child : c->children()) Collect(*child);
    return drawList_;
}

GameObject* UiSystem::HitTest(Vec2 screen) {
    const auto& list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        GameObject* o = *it;
        const Image* img = o->GetComponent<Image>();
        const Text* txt = o->GetComponent<Text>();
        const bool target = (img && img->raycastTarget) || (txt && txt->raycastTarget);
        if (!target) continue;
        const UiRect* r = o->GetComponent<UiRect>();
        if (r && r->ScreenRect().Contains(screen)) return o;
    }
    return nullptr;
}

UiSystem::Held* UiSystem::FindHeld(int id) {
    for (auto& h : held_)
        if (h.id == id) return &h;
    return nullptr;
}

// The stored pointer may already dangle, so it is compared with live objects by address and not
// followed. The id then catches a new object placed at the same address.
bool UiSystem::Alive(const Held& h) const {
    for (const auto& o : engine_.objects())
        if (o.get() == h.object) return o->id() == h.objectId && !o->destroyRequested();
    return false;
}

void UiSystem::SetFocus(InputField* f) {
    if (focus_ && focus_ != f) {
        InputField* old = focus_;
        // Cleared before EndEdit, whose own focus test then fails, so it does not call back into
        // SetFocus.
        focus_ = nullptr;
        old->EndEdit();
    }
    focus_ = f;
}

// Forgets presses and focus without sending events, so handlers get no OnPointerUp and the field
// no EndEdit.
void UiSystem::CancelAll() {
    held_.clear();
    focus_ = nullptr;
}

// The nearest Button at or above the hit object decides: if it is disabled or not started the
// result is null, and no button further up is tried.
Button* UiSystem::HoveredButton() {
    if (!hovering_) return nullptr;
    for (GameObject* o = HitTest(hoverAt_); o; o = o->parent())
        if (Button* b = o->GetComponent<Button>())
            return b->interactable && b->started() ? b : nullptr;
    return nullptr;
}

void UiSystem::HandlePointer(const PointerInput& p) {
    if (p.id == kMousePointer) {
        hovering_ = true;
        hoverAt_ = p.position;
    }
    if (p.phase == PointerPhase::Down) {
        if (FindHeld(p.id)) return;  // a second down without an up: ignore
        GameObject* hit = HitTest(p.position);
        // Runs before a handler is sought, so a press on empty space or on a plain blocker also
        // ends editing.
        if (focus_ && (!hit || hit->GetComponent<InputField>() != focus_)) SetFocus(nullptr);
        if (!hit) return;
        PointerHandler* handler = nullptr;
        GameObject* owner = nullptr;
        // Climbs from the hit object to the nearest one with a started handler, so pressing a
        // button's label reaches the button. With several handlers on one object, the first in
        // component order wins.
        for (GameObject* o = hit; o && !handler; o = o->parent())
            for (const auto& c : o->components())
                if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->started()) {
                    handler = h;
                    owner = o;
                    break;
                }
        if (!handler) return;  // a blocker without a handler swallows the press
        Held h{p.id, owner->id(), handler, owner, {}, false};
        h.data.pointerId = p.id;
        h.data.position = h.data.pressPosition = p.position;
        held_.push_back(h);
        engine_.Guard(owner, "OnPointerDown", [&] { handler->OnPointerDown(held_.back().data); });
        return;
    }
    Held* h = FindHeld(p.id);
    if (!h) return;
    // If the object was destroyed while held, the record is dropped and no release or click is
    // sent.
    if (!Alive(*h)) {
        std::erase_if(held_, [&](const Held& x) { return x.id == p.id; });
        return;
    }
    PointerEventData& d = h->data;
    // Taken before the position is overwritten, so delta is the movement since this pointer's
    // previous event.
    d.delta = p.position - d.position;
    d.position = p.position;
    PointerHandler* handler = h->handler;
    GameObject* owner = h->object;
    if (p.phase == PointerPhase::Move) {
        // Movement short of the threshold leaves the press a click. The move that crosses it sends
        // OnBeginDrag and then OnDrag; a handler that refuses drags can still be clicked after any
        // movement, if released over it.
        if (!h->dragging && handler->WantsDrag() &&
            (p.position - d.pressPosition).Length() >= kDragThreshold) {
            h->dragging = d.dragging = true;
            engine_.Guard(owner, "OnBeginDrag", [&] { handler->OnBeginDrag(d); });
        }
        if (h->dragging) engine_.Guard(owner, "OnDrag", [&] { handler->OnDrag(d); });
        return;
    }
    // Up: pointer up, then a click when released over the pressed object, then end drag.
    const PointerEventData data = d;
    // Copied, like the event data, because the erase below invalidates h and d. Erasing before the
    // callbacks means they run with this pointer already released.
    const bool dragging = h->dragging;
    std::erase_if(held_, [&](const Held& x) { return x.id == p.id; });
    engine_.Guard(owner, "OnPointerUp", [&] { handler->OnPointerUp(data); });
    GameObject* under = HitTest(p.position);
    bool over = false;
    // Climbing from the object under the pointer lets a release over a child of the owner count as
    // over the owner.
    for (GameObject* o = under; o; o = o->parent())
        if (o == owner) over = true;
    if (over && !dragging) engine_.Guard(owner, "OnPointerClick", [&] { handler->OnPointerClick(data); });
    if (dragging) engine_.Guard(owner, "OnEndDrag", [&] { handler->OnEndDrag(data); });
}

}  // namespace bp
