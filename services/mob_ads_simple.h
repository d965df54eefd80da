#pragma once

#include <memory>
#include <string_view>

#include "sdk/ads_sdk.h"
#include "engine/component.h"

class SaveSystem;

// The interstitial placement of a scene: loads one interstitial when the scene starts; on
// request shows it (the run counter starts over) and moves on to the next scene when it is
// closed, or moves on at once when none has loaded.
class MobAdsSimple final : public bp::Component {
  public:
    std::shared_ptr<bp::InterstitialAd> interstitial;  // created on start
    SaveSystem* SV = nullptr;                          // found on start (tag "SaveSystem")

    void Start() override;
    void OnDestroy() override;

    void ShowAd();
    // The closed event of the interstitial.
    void HandleOnAdClosed();

    // The build index that follows an advert in the scene of this name; -1: none.
    static int SceneAfterAdvert(std::string_view activeSceneName);

  private:
    void MoveOn();
};
