#pragma once

#include <string>

#include "engine/component.h"

class SaveSystem;
namespace bp {
class Text;
}

// Sits on the player-name field; the field's end of editing goes to SaveSystem::checkName.
class NameField final : public bp::Component {
  public:
    SaveSystem* SV = nullptr;         // found on start (tag "SaveSystem")
    bp::Text* text = nullptr;         // scene-set, not used here
    bp::Text* placeholder = nullptr;  // scene-set, not used here
    std::string tname;                // scene-set, not used here

    void Start() override;
};
