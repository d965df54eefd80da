#pragma once

#include <memory>

#include "sdk/ads_sdk.h"
#include "engine/component.h"

class RevAds;

// The rewarded placement: owns one rewarded advert, loads it on request, shows it when it is
// ready and reports its events to the gift logic, which gives the gift on the earned reward.
class MobAdsRewarded final : public bp::Component {
  public:
    RevAds* revAds = nullptr;                      // the gift logic of this scene; scene-set
    std::shared_ptr<bp::RewardedAd> rewardedAd;  // created on start

    static constexpr const char* kLoadErrorText =
        "Ads Error. Check your internet connection and try later.";

    void Start() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowRewardedAd();
    void LoadError();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const bp::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const bp::AdError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();
};
