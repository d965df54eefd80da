/*
 * Tells the player, through a small timed panel, that progress could not be loaded or saved.
 * Report fills in the localized words and starts the clock, and Update hides the panel when the
 * time is up. Until then Place runs again at each update, collecting the rectangles the scene
 * occupies and searching for a free spot. Rectangles are in screen pixels with y growing upwards.
 * The object outlives scene changes, and a second copy destroys itself in Awake.
 */
#include "data/save_status.h"

#include <algorithm>
#include <vector>

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"

namespace {

// Both are localization keys, not display text: Report looks them up, and a key that is not found
// ends it with a warning and no notice.
struct Words {
    const char* title;
    const char* reason;
};

Words WordsOf(SaveStatus::Problem p) {
    using P = SaveStatus::Problem;
    // There is no default case, so a compiler that checks enum switches can point out a problem
    // added without words.
    switch (p) {
        case P::LoadUnreadable: return {"PROGRESS NOT LOADED", "SAVE UNREADABLE"};
        case P::LoadDamaged: return {"PROGRESS NOT LOADED", "SAVE DAMAGED"};
        case P::SaveNoSpace: return {"PROGRESS NOT SAVED", "SAVE NO SPACE"};
        case P::SaveNotAllowed: return {"PROGRESS NOT SAVED", "SAVE NOT ALLOWED"};
        case P::SaveInTheWay: return {"PROGRESS NOT SAVED", "SAVE IN THE WAY"};
        case P::SaveFailed: return {"PROGRESS NOT SAVED", "SAVE WRITE FAILED"};
        case P::SaveLocked: return {"PROGRESS NOT SAVED", "SAVE LOCKED"};
        case P::GhostUnusable: return {"BEST RUN NOT LOADED", "GHOST DAMAGED"};
    }
    return {"PROGRESS NOT SAVED", "SAVE WRITE FAILED"};
}

// About where a label's glyphs land inside its rectangle (wide letters assumed): most labels
// are far narrower than the rectangle laid out for them.
bp::Rect GlyphsOf(const bp::Text& t, const bp::Rect& r, float scale) {
    // The longest line sets the width. Characters are counted, not bytes: UTF-8 continuation bytes
    // (10xxxxxx) are skipped.
    size_t lines = 1, chars = 0, most = 0;
    for (const unsigned char c : t.text()) {
        if (c == '\n') {
            ++lines;
            chars = 0;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            most = std::max(most, ++chars);
        }
    }
    const float px = t.fontSize * scale;
    // A bold line of 10 characters at 20 px is taken as 10 * 20 * 0.8 = 160 wide and 26 high.
    // Centred in a rectangle 400 wide it starts 120 px in; in one 80 wide, fit is 0.5 and the
    // estimate shrinks to 80 by 13.
    const float w = most * px * (t.bold ? 0.8f : 0.68f), h = lines * px * 1.3f;
    const float fit = std::min({1.0f, r.w / std::max(w, 1.0f), r.h / std::max(h, 1.0f)});
    // Left or right set text runs as far as its rectangle lets it, for all the notice can tell.
    bp::Rect g{r.x, r.y, t.align == bp::TextAlign::Center ? w * fit : r.w, h * fit};
    if (t.align == bp::TextAlign::Center) g.x += (r.w - g.w) / 2;
    if (t.align == bp::TextAlign::Right) g.x += r.w - g.w;
    if (t.valign == bp::TextVAlign::Middle) g.y += (r.h - g.h) / 2;
    if (t.valign == bp::TextVAlign::Top) g.y += r.h - g.h;
    return g;
}

// Where the notice may not stand: what the scene draws in its UI, but for backdrops and big
// panels and touch areas (a quarter of the screen or more).
std::vector<bp::Rect> Taken(const bp::Engine& e, const bp::GameObject& notice, float gap) {
    const float bigArea = static_cast<float>(e.screenWidth()) * e.screenHeight() / 4;
    // Looks at ancestors only, not at o itself, so a veil does not count as lying within itself.
    const auto within = [](const bp::GameObject& o, const auto& isOuter) {
        for (const bp::GameObject* q = o.parent(); q; q = q->parent())
            if (isOuter(*q)) return true;
        return false;
    };
    // A panel's veil, laid over the whole screen to catch presses and holding the panel, hides
    // what is under it (a backdrop holds nothing).
    const auto isVeil = [&](const bp::GameObject& o) {
        const auto* img = o.GetComponent<bp::Image>();
        const auto* rect = o.GetComponent<bp::UiRect>();
        if (!img || !img->raycastTarget || !rect || !o.activeInHierarchy()) return false;
        if (std::none_of(o.children().begin(), o.children().end(),
                         [](const bp::GameObject* c) { return c->activeSelf(); }))
            return false;
        const bp::Rect r = rect->ScreenRect();
        return r.x <= 1 && r.y <= 1 && r.w >= e.screenWidth() - 2 && r.h >= e.screenHeight() - 2;
    };
    // Settled before anything is collected, because a veil changes what counts: world sprites are
    // ignored, and of the UI only what descends from a veil is kept.
    bool veiled = false;
    for (const auto& o : e.objects()) veiled = veiled || isVeil(*o);
    std::vector<bp::Rect> taken;
    const bp::Camera2D* camera = nullptr;
    for (const auto& o : e.objects())
        if (!camera && o->activeInHierarchy()) camera = o->GetComponent<bp::Camera2D>();
    for (const auto& o : e.objects()) {
        // Pictures of the world drawn over the UI (slides, chapter pictures).
        const auto* sprite = o->GetComponent<bp::SpriteRenderer>();
        if (camera && sprite && !veiled && sprite->order >= bp::SpriteRenderer::kOverlayOrder &&
            o->activeInHierarchy()) {
            // The box around all four projected corners, so a rotated sprite is covered too. With
            // pivot 0.5 and size 4 the corners lie at -2 and 2 in the sprite's own space.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const float u : {0.0f, 1.0f})
                for (const float v : {0.0f, 1.0f}) {
                    const bp::Vec2 p = camera->WorldToScreen(o->TransformPoint(
                        {(u - sprite->pivot.x) * sprite->size.x, (v - sprite->pivot.y) * sprite->size.y}));
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                }
            if ((x1 - x0) * (y1 - y0) < bigArea)
                taken.push_back({x0 - gap, y0 - gap, x1 - x0 + 2 * gap, y1 - y0 + 2 * gap});
        }
    }
    for (const auto& o : e.objects()) {
        const auto* rect = o->GetComponent<bp::UiRect>();
        // The notice and its children are passed over: it is active while being placed and would
        // otherwise block its own spot.
        if (!rect || !o->activeInHierarchy() || o.get() == &notice) continue;
        if (within(*o, [&](const bp::GameObject& q) { return &q == &notice; })) continue;
        if (veiled && !within(*o, isVeil)) continue;
        const auto* text = o->GetComponent<bp::Text>();
        const bool control = o->GetComponent<bp::Button>() || o->GetComponent<bp::Toggle>() ||
                             o->GetComponent<bp::Slider>() || o->GetComponent<bp::InputField>();
        const bool picture = o->GetComponent<bp::Image>() || o->GetComponent<bp::Polyline>();
        if (!control && !picture && !(text && !text->text().empty())) continue;
        bp::Rect r = rect->ScreenRect();
        if (r.w < 1 || r.h < 1) continue;
        if (text && !text->text().empty()) {
            const bp::Canvas* c = rect->canvas();
            r = GlyphsOf(*text, r, c ? c->ScaleFactor() : 1);
        } else if (r.w * r.h >= bigArea) {
            continue;
        }
        // Grown by gap on all sides, so Place can test for plain overlap and still keep that
        // distance.
        taken.push_back({r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap});
    }
    return taken;
}

}  // namespace

// Moves the panel to the first free spot: along the top, along the bottom, down the right edge,
// down the left edge, then row by row from the top. If none is free it stands at the top middle,
// over whatever is there. Each call searches afresh, so the panel returns to a better spot once
// that clears.
void SaveStatus::Place() {
    auto* rect = panel ? panel->GetComponent<bp::UiRect>() : nullptr;
    const bp::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const float k = canvas->ScaleFactor();
    const float W = static_cast<float>(engine().screenWidth());
    const float H = static_cast<float>(engine().screenHeight());
    const float w = rect->sizeDelta.x * k, h = rect->sizeDelta.y * k;
    // The step is held at 1 px or more so that the search loops advance even at a very small
    // scale.
    const float margin = 8 * k, step = std::max(1.0f, 12 * k);
    const std::vector<bp::Rect> taken = Taken(engine(), *panel, 12 * k);
    const auto fits = [&](float x, float y) {
        if (x < 0 || y < 0 || x + w > W || y + h > H) return false;
        for (const bp::Rect& t : taken)
            if (x < t.x + t.w && t.x < x + w && y < t.y + t.h && t.y < y + h) return false;
        return true;
    };
    const float top = H - margin - h, right = W - margin - w, midX = (W - w) / 2;
    float x = midX, y = top;
    // Writes x and y only when the spot fits; the comma expression then yields true, which ends
    // the search.
    const auto at = [&](float cx, float cy) { return fits(cx, cy) && (x = cx, y = cy, true); };
    // Along a row from the middle out, or down a column from the top.
    const auto row = [&](float cy) {
        // With midX 660, margin 8 and step 12 the tries are 660, 648, 672, 636, 684 and so on, out
        // to 12 and 1308. Both sides lie equally far from the middle, so the left limit serves the
        // right one too.
        for (float d = 0; midX - d >= margin - 0.5f; d += step)
            if (at(midX - d, cy) || at(midX + d, cy)) return true;
        return false;
    };
    const auto column = [&](float cx) {
        for (float cy = top; cy >= margin - 0.5f; cy -= step)
            if (at(cx, cy)) return true;
        return false;
    };
    bool found = row(top) || row(margin) || column(right) || column(margin);
    for (float cy = top - step; !found && cy > margin; cy -= step) found = row(cy);
    if (!found) x = midX, y = top;
    // Anchors and pivot go to the lower left corner, the origin of the search. Dividing by k turns
    // pixels back into canvas units: 300 px at k = 1.5 gives 200.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {x / k, y / k};
}

// Hides the panel, so a Report made before this would not stay visible.
void SaveStatus::Awake() {
    const auto all = engine().FindGameObjectsWithTag("SaveStatus");
    if (!all.empty() && all.front() != &gameObject()) {
        engine().Destroy(gameObject());  // the first one keeps what this session met
        return;
    }
    gameObject().DontDestroyOnLoad();
    if (panel) panel->SetActive(false);
}

// A negative shownAt_ means no notice is up. Unscaled time lets the notice run out even while game
// time is slowed or stopped.
void SaveStatus::Update() {
    if (shownAt_ < 0) return;
    if (engine().time().unscaledTime - shownAt_ < kShowSeconds) {
        Place();  // panels open and scenes change under it
        return;
    }
    shownAt_ = -1;
    if (panel) panel->SetActive(false);
}

// The problem is marked first, so repeated failures of one kind give one notice, or one logged
// warning if the texts or the panel are missing, until SaveSucceeded. A different problem replaces
// the words of a notice still up and restarts its time.
void SaveStatus::Report(Problem p) {
    if (!shown_.insert(p).second) return;
    auto* texts = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    if (!texts || !title || !notice || !panel) {
        engine().log().Warn("save", "no notice in this scene; the player is not told");
        return;
    }
    const Words w = WordsOf(p);
    try {
        title->SetText(texts->GetLocalizedValue(w.title));
        notice->SetText(texts->GetLocalizedValue(w.reason));
    } catch (const LocalizedKeyNotFound& e) {
        engine().log().Warn("save", std::string("the notice has no text: ") + e.what());
        return;
    }
    panel->SetActive(true);
    Place();
    shownAt_ = engine().time().unscaledTime;
}

// After a good save the next failure is news again. A notice still up is left to run out its time.
void SaveStatus::SaveSucceeded() { shown_.clear(); }
