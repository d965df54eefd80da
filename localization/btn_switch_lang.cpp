/*
 * Hands the object's name to the localization manager and only then loads scene 0, because the
 * manager there reads the stored preference as it wakes.
 */
#include "localization/btn_switch_lang.h"

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

void BtnSwitchLang::OnButtonClick() {
    if (!localizationManager) {
        engine().log().Warn("localization", "language button '" + gameObject().name() +
                                                "' has no localization manager set; ignored");
        return;
    }
    localizationManager->SetCurrentLanguage(gameObject().name());
    engine().LoadScene(0);
}
