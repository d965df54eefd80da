#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace bp {
class Button;
class GameObject;
class Text;
}  // namespace bp
class LocalizationManager;
class SaveSystem;

// The rewarded placement as the gift logic drives it (services/mob_ads_rewarded.h).
class RewardedPlacement {
  public:
    virtual void LoadAd() = 0;
    virtual void ShowRewardedAd() = 0;

  protected:
    ~RewardedPlacement() = default;
};

// The daily gift: once a calendar day the player watches a rewarded advert for 1000 coins,
// plus 1000 for every chapter entry of the save.
class RevAds final : public bp::Component {
  public:
    SaveSystem* SV = nullptr;                   // found on start (tag "SaveSystem")
    bp::Button* button = nullptr;               // the gift button (OpenLoad); off once taken
    bp::Button* button2 = nullptr;              // the watch button (REV_ADS)
    bp::GameObject* giftPan = nullptr;          // announces the gift
    bp::GameObject* loadPan = nullptr;          // from the request of an advert to its show
    bp::Text* giftText = nullptr;               // the announcement
    bp::Text* loadText = nullptr;               // the loading panel's message
    LocalizationManager* localizationManager = nullptr;  // found on start
    RewardedPlacement* ads = nullptr;           // the rewarded placement; scene-set

    static constexpr int32_t kGiftStep = 1000;  // coins, and as much again per chapter entry

    void Start() override;

    void OpenLoad();
    void RewReady();
    void REV_ADS();
    void GetReward();
    // Today's gift has been given (on this day or earlier in this scene).
    bool TakenToday() const;
};
