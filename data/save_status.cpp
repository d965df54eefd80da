#include "data/save_status.h"

#include <algorithm>
#include <vector>

#include "localization/localization_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

struct Words {
    const char* title;
    const char* reason;
};

Words WordsOf(SaveStatus::Problem p) {
    using P = SaveStatus::Problem;
    switch (p) {
        case P::LoadUnreadable: return {"PROGRESS NOT LOADED", "SAVE UNREADABLE"};
        case P::LoadDamaged: return {"PROGRESS NOT LOADED", "SAVE DAMAGED"};
        case P::SaveNoSpace: return {"PROGRESS NOT SAVED", "SAVE NO SPACE"};
        case P::SaveNotAllowed: return {"PROGRESS NOT SAVED", "SAVE NOT ALLOWED"};
        case P::SaveInTheWay: return {"PROGRESS NOT SAVED", "SAVE IN THE WAY"};
        case P::SaveFailed: return {"PROGRESS NOT SAVED", "SAVE WRITE FAILED"};
        case P::SaveLocked: return {"PROGRESS NOT SAVED", "SAVE LOCKED"};
    }
    return {"PROGRESS NOT SAVED", "SAVE WRITE FAILED"};
}

// Where the notice may not stand: what the scene draws in its UI, but for backdrops and big
// panels (a quarter of the screen or more) that take no presses.
std::vector<bp::Rect> Taken(const bp::Engine& e, const bp::GameObject& notice, float gap) {
    const float bigArea = static_cast<float>(e.screenWidth()) * e.screenHeight() / 4;
    std::vector<bp::Rect> taken;
    for (const auto& o : e.objects()) {
        const auto* rect = o->GetComponent<bp::UiRect>();
        if (!rect || !o->activeInHierarchy() || o.get() == &notice) continue;
        bool inNotice = false;
        for (const bp::GameObject* q = o->parent(); q && !inNotice; q = q->parent())
            inNotice = q == &notice;
        if (inNotice) continue;
        const auto* text = o->GetComponent<bp::Text>();
        const bool control = o->GetComponent<bp::Button>() || o->GetComponent<bp::Toggle>() ||
                             o->GetComponent<bp::Slider>() || o->GetComponent<bp::InputField>();
        const bool picture = o->GetComponent<bp::Image>() || o->GetComponent<bp::Polyline>();
        if (!control && !picture && !(text && !text->text().empty())) continue;
        const bp::Rect r = rect->ScreenRect();
        if (r.w < 1 || r.h < 1) continue;
        if (!control && !text && r.w * r.h >= bigArea) continue;
        taken.push_back({r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap});
    }
    return taken;
}

}  // namespace

void SaveStatus::Place() {
    auto* rect = panel ? panel->GetComponent<bp::UiRect>() : nullptr;
    const bp::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const float k = canvas->ScaleFactor();
    const float W = static_cast<float>(engine().screenWidth());
    const float H = static_cast<float>(engine().screenHeight());
    const float w = rect->sizeDelta.x * k, h = rect->sizeDelta.y * k;
    const float margin = 8 * k, step = std::max(1.0f, 12 * k);
    const std::vector<bp::Rect> taken = Taken(engine(), *panel, 4 * k);
    const auto fits = [&](float x, float y) {
        if (x < 0 || y < 0 || x + w > W || y + h > H) return false;
        for (const bp::Rect& t : taken)
            if (x < t.x + t.w && t.x < x + w && y < t.y + t.h && t.y < y + h) return false;
        return true;
    };
    const float top = H - margin - h, right = W - margin - w, midX = (W - w) / 2;
    // Along a row from the middle out, or down a column from the top.
    const auto row = [&](float y, float& x) {
        for (float d = 0; midX - d >= margin - 0.5f; d += step)
            for (const float c : {midX - d, midX + d})
                if (fits(c, y)) return x = c, true;
        return false;
    };
    const auto column = [&](float x, float& y) {
        for (float c = top; c >= margin - 0.5f; c -= step)
            if (fits(x, c)) return y = c, true;
        return false;
    };
    float x = midX, y = top;
    bool found = row(top, x) || row(margin, x) || (x = right, column(right, y)) ||
                 (x = margin, column(margin, y));
    for (float c = top - step; !found && c > margin; c -= step)
        if (row(c, x)) found = true, y = c;
    if (!found) x = midX, y = top;
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {x / k, y / k};
}

void SaveStatus::Awake() {
    const auto all = engine().FindGameObjectsWithTag("SaveStatus");
    if (!all.empty() && all.front() != &gameObject()) {
        engine().Destroy(gameObject());  // the first one keeps what this session met
        return;
    }
    gameObject().DontDestroyOnLoad();
    if (panel) panel->SetActive(false);
}

void SaveStatus::Update() {
    if (shownAt_ < 0) return;
    if (engine().time().unscaledTime - shownAt_ < kShowSeconds) {
        Place();  // panels open and scenes change under it
        return;
    }
    shownAt_ = -1;
    if (panel) panel->SetActive(false);
}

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

void SaveStatus::SaveSucceeded() { shown_.clear(); }
