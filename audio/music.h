#pragma once

#include <vector>

#include "data/save_system.h"
#include "engine/component.h"
#include "engine/game_object.h"

// The background music: plays the audio output of its own object, keeps that object across
// scene loads and makes sure a single music object survives when a scene brings another.
// The music switch (SaveSystem::checkMusic) mutes its output; the volume follows the record.
class Music final : public MusicControl {
  public:
    std::vector<bp::GameObject*> music;  // the music objects found at start
    SaveSystem* SV = nullptr;

    void Start() override;
    void MusicVolume(float volume) override;
    void FollowSave(SaveSystem* save) override { SV = save; }
    bool MuteMusic(bool mute) override;
};
