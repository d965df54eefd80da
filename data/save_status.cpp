#include "data/save_status.h"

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

}  // namespace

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
    if (shownAt_ < 0 || engine().time().unscaledTime - shownAt_ < kShowSeconds) return;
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
    shownAt_ = engine().time().unscaledTime;
}

void SaveStatus::SaveSucceeded() { shown_.clear(); }
