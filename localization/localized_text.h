#pragma once

#include <string>

#include "engine/component.h"

namespace bp {
class Text;
}
class LocalizationManager;

// Shows the text of a fixed key on a label and shows it again whenever the scene's
// localization component loads a language file.
//
// Scenes set the key with a plain assignment, `label.key = "PLAY";`: the language-file test
// finds the keys a scene uses by exactly that pattern (and by GetLocalizedValue calls with a
// literal key), so a key built at run time would escape it.
class LocalizedText final : public bp::Component {
public:
    std::string key;                                     // set in the scene
    LocalizationManager* localizationManager = nullptr;  // found by tag when not set
    bp::Text* text = nullptr;                            // the label on this object when not set

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sets the label to the loaded language's text for key (which throws when the language
    // lacks it); does nothing once the object is destroyed.
    void UpdateText();

private:
    void FindMissing();
    LocalizationManager* subscribedTo_ = nullptr;  // whose event holds our UpdateText
};
