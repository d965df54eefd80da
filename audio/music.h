#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

class SaveSystem;

// The background music: plays the audio output of its own object, keeps that object across
// scene loads and makes sure a single music object survives when a scene brings another.
// The music switch (SaveSystem::checkMusic) mutes its output; the volume follows the record.
class Music final : public bp::Component {
  public:
    std::vector<bp::GameObject*> music;  // the music objects found at start
    SaveSystem* SV = nullptr;

    void Start() override;
    void MusicVolume(float volume);
};
