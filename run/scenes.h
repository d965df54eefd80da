#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/prefab.h"

namespace bp {
class GameObject;
}
class MobAdsSimple;
class SaveSystem;

// The controls of both ride scenes: places the chosen bike and rider, pauses and resumes,
// retries (counting runs for the interstitial), loads other scenes and quits.
class Scenes final : public bp::Component {
public:
    SaveSystem* SV = nullptr;  // found on start
    bool isPaused = false;
    std::vector<bp::PrefabRef> bike;   // by catalogue bike id
    std::vector<bp::PrefabRef> rider;  // by suit id
    bp::GameObject* pausePanel = nullptr;
    MobAdsSimple* ads = nullptr;

    static constexpr bp::Vec3 kBikeAt{-5, -15, 0};
    static constexpr bp::Vec3 kRiderAt{0, -3, 0};
    static constexpr int kLevelScene = 6;
    static constexpr int kFreePlayScene = 9;
    static constexpr int32_t kAdsThreshold = 4;

    void Start() override;
    // Leaving the app mid-ride pauses it, so the player comes back to the pause panel.
    void OnApplicationPause(bool pause) override;

    void LoadScene(int32_t sceneNum);
    void Retry();
    void FPRetry();
    void AdBreak();
    void ADS();
    void Exit();
    void Pause();

    // The ride has ended by a crash (the game-over panel shows) or a finish: it stays frozen.
    bool RideOver() const;

private:
    void CountRunAndLoad(int scene);
    void HideStars();
    void Place(const std::vector<bp::PrefabRef>& list, int32_t id, bp::Vec3 at, const char* what);
};
