/*
 * Keeps a label in step with the loaded language. Awake subscribes UpdateText to the manager's
 * event, Start fills the label for the first time, and OnDestroy unsubscribes so that the event
 * keeps no pointer to a destroyed component.
 */
#include "localization/localized_text.h"

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"

void LocalizedText::Awake() {
    FindMissing();
    if (!localizationManager) return;  // UpdateText says so at start
    localizationManager->OnLanguageChanged.Add({*this, &LocalizedText::UpdateText});
    // Kept apart from the public field, which can be reassigned, so that OnDestroy removes the
    // callback from the manager that holds it.
    subscribedTo_ = localizationManager;
}

void LocalizedText::Start() { UpdateText(); }

void LocalizedText::OnDestroy() {
    if (subscribedTo_) subscribedTo_->OnLanguageChanged.Remove({*this, &LocalizedText::UpdateText});
    subscribedTo_ = nullptr;
}

void LocalizedText::UpdateText() {
    if (gameObject().destroyRequested()) return;
    // Looks again, as the manager or the label may have appeared since Awake.
    FindMissing();
    if (!localizationManager || !text) {
        engine().log().Warn("localization", "label '" + gameObject().name() + "' has no " +
                                                (text ? "localization manager in its scene"
                                                      : "text label on its object") +
                                                "; its text is left as it is");
        return;
    }
    text->SetText(localizationManager->GetLocalizedValue(key));
}

void LocalizedText::FindMissing() {
    if (!localizationManager) {
        if (bp::GameObject* o = engine().FindWithTag("LocalizationManager"))
            localizationManager = o->GetComponent<LocalizationManager>();
    }
    if (!text) text = gameObject().GetComponent<bp::Text>();
}
