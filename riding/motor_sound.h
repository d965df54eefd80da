#pragma once

#include "engine/component.h"

namespace bp {
class AudioSource;
}
class FWPref;
class SaveSystem;

// The engine sound: a looping source whose pitch rises with the bike's speed. MotorMute and
// MotorUnMute act on the class-wide source from anywhere (crash, finish, pause).
class motorSound final : public bp::Component {
  public:
    // The engine's audio source; each instance sets it on start to the source on its own
    // object, so the most recently started one is controlled.
    static inline bp::AudioSource* audio = nullptr;
    FWPref* wheel = nullptr;   // found on start by tag "FW"
    SaveSystem* SV = nullptr;  // found on start by tag "SaveSystem"
    float coef = 0;            // pitch gained per 100 km/h; template-set
    float start = 0;           // pitch at standstill; template-set

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // Silences / restores the engine; the sound keeps running and its pitch keeps following.
    static void MotorMute();
    static void MotorUnMute();
};
