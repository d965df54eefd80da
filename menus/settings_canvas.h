#pragma once

#include "engine/component.h"

class SaveSystem;
namespace bp {
class Slider;
class Text;
class Toggle;
}  // namespace bp

// Fills the settings screen's controls from the save record when the screen starts. The
// controls' change events (bound in the scene) call the SaveSystem setters.
class SettingsCanvas final : public bp::Component {
  public:
    bp::Text* text = nullptr;         // the name field's text; scene-set, not used here
    bp::Text* placeholder = nullptr;  // shows the current player name
    bp::Toggle* sound = nullptr;
    bp::Toggle* music = nullptr;
    bp::Toggle* vibra = nullptr;
    bp::Slider* musicVolume = nullptr;   // 0..10
    bp::Slider* soundsVolume = nullptr;  // 0..10
    SaveSystem* SV = nullptr;            // found on start (tag "SaveSystem")

    void Start() override;
    // Leaving the screen by any way, the back key included, keeps what the player set.
    void OnDestroy() override;
};
