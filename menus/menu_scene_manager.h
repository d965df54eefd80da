#pragma once

#include <cstdint>

#include "engine/component.h"

class MobAdsSimple;
class SaveSystem;

// Moves between the menu scenes by build index (saving first), starts level runs with the
// interstitial rhythm, quits, and pauses the menu.
class MenuSceneManager final : public bp::Component {
  public:
    bool isPaused = false;
    SaveSystem* SV = nullptr;     // found on start (tag "SaveSystem")
    MobAdsSimple* ads = nullptr;  // the interstitial placement of this scene; scene-set

    // Counted run starts from which an interstitial is asked for.
    static constexpr int32_t kAdsThreshold = 4;
    static constexpr int kRideScene = 6;

    void Start() override;

    // Writes the save file, then loads the scene with build index sceneNum.
    void LoadScene(int32_t sceneNum);
    // Starts a level run: counts it, then loads the ride or goes through an interstitial.
    void Play();
    void Exit();
    void Pause();
};
