#pragma once

#include <memory>

#include "engine/component.h"
#include "sdk/ads_sdk.h"
#include "services/rev_ads.h"

// The rewarded placement: owns one rewarded advert, loads it on request, shows it when it is
// ready and reports its events to the gift logic, which gives the gift on the earned reward.
class MobAdsRewarded final : public bp::Component, public RewardedPlacement {
  public:
    RevAds* revAds = nullptr;                      // the gift logic of this scene; scene-set
    std::shared_ptr<bp::RewardedAd> rewardedAd;  // created on start

    static constexpr const char* kLoadErrorText =
        "Ads Error. Check your internet connection and try later.";

    void Start() override;
    void OnDestroy() override;

    void LoadAd() override;
    void ShowRewardedAd() override;
    void LoadError();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const bp::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const bp::AdError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();
};
