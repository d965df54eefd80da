#pragma once

#include "engine/component.h"

class LocalizationManager;

// A language button. Its object is named with the language code it selects ("ru_RU" or
// "en_US"); a click stores that code as the preference and reloads the first scene, whose
// localization component then loads the new language and every label fills itself again.
class BtnSwitchLang final : public bp::Component {
public:
    LocalizationManager* localizationManager = nullptr;  // set in the scene

    void OnButtonClick();  // bound to the button's click
};
