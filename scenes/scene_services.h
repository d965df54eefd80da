#pragma once

#include "engine/engine.h"
#include "engine/ui.h"

class AudioManager;
class LocalizationManager;
class SaveStatus;
class SaveSystem;

namespace bp {

// The per-scene service objects every scene holds.
struct SceneServices {
    SaveSystem* save = nullptr;
    LocalizationManager* localization = nullptr;
    AudioManager* audio = nullptr;
    SaveStatus* saveStatus = nullptr;  // this scene's; a later scene's removes itself
};

// Adds the "SaveStatus" notice (which survives scene loads), the "SaveSystem" object (showing coins and best score on the two labels, which may be
// null in scenes that show neither), the "LocalizationManager" object, the sound-effects
// player and the "Music" object (which survives scene loads; a second one removes itself).
SceneServices AddSceneServices(Engine& e, Text* coinsLabel, Text* scoreLabel);

}  // namespace bp
