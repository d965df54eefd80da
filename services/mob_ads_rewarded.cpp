/*
 * Carries one rewarded advert through its life: Start creates it and connects its events, LoadAd
 * requests it, ShowRewardedAd shows it once loaded, and OnDestroy disconnects it. Loading results
 * and the earned reward go on to revAds; the other events are only logged. Start must run before
 * LoadAd or ShowRewardedAd, which use the advert it makes.
 */
#include "services/mob_ads_rewarded.h"

#include "engine/engine.h"
#include "engine/ui.h"

namespace {
// The publisher's rewarded unit: a build setting.
constexpr const char* kRewardedUnitId = BP_AD_REWARDED_ID;
}  // namespace

void MobAdsRewarded::Start() {
    rewardedAd = engine().ads().CreateRewarded(kRewardedUnitId);
    // These callbacks hold a bare `this`, so one added here must also be cleared in OnDestroy.
    rewardedAd->OnAdLoaded = [this] { HandleRewardedAdLoaded(); };
    rewardedAd->OnAdFailedToLoad = [this](const bp::AdError& e) { HandleRewardedAdFailedToLoad(e); };
    rewardedAd->OnAdOpening = [this] { HandleRewardedAdOpening(); };
    rewardedAd->OnAdFailedToShow = [this](const bp::AdError& e) { HandleRewardedAdFailedToShow(e); };
    rewardedAd->OnUserEarnedReward = [this] { HandleUserEarnedReward(); };
    rewardedAd->OnAdClosed = [this] { HandleRewardedAdClosed(); };
}

void MobAdsRewarded::OnDestroy() {
    // Events still queued for the main thread must not reach a placement that is gone.
    if (!rewardedAd) return;
    // The advert is shared and may outlive this component, so releasing our pointer alone would
    // not stop its events.
    rewardedAd->OnAdLoaded = nullptr;
    rewardedAd->OnAdFailedToLoad = nullptr;
    rewardedAd->OnAdOpening = nullptr;
    rewardedAd->OnAdFailedToShow = nullptr;
    rewardedAd->OnUserEarnedReward = nullptr;
    rewardedAd->OnAdClosed = nullptr;
}

void MobAdsRewarded::LoadAd() { rewardedAd->LoadAd(bp::AdRequest{}); }

void MobAdsRewarded::ShowRewardedAd() {
    // Until the advert is loaded the call does nothing and the panel stays as it is.
    if (!rewardedAd->IsLoaded()) return;
    revAds->loadPan->SetActive(false);
    rewardedAd->Show();
}

void MobAdsRewarded::LoadError() { revAds->loadText->SetText(kLoadErrorText); }

void MobAdsRewarded::HandleRewardedAdLoaded() {
    engine().log().Write("HandleRewardedAdLoaded event received");
    revAds->RewReady();
}

void MobAdsRewarded::HandleRewardedAdFailedToLoad(const bp::AdError&) { LoadError(); }

void MobAdsRewarded::HandleRewardedAdOpening() {
    engine().log().Write("HandleRewardedAdOpening event received");
}

void MobAdsRewarded::HandleRewardedAdFailedToShow(const bp::AdError& error) {
    engine().log().Write("HandleRewardedAdFailedToShow event received with message: " +
                         error.message);
}

void MobAdsRewarded::HandleRewardedAdClosed() {
    engine().log().Write("HandleRewardedAdClosed event received");
}

// The gift hangs on this event and not on closing, since an advert can be closed before the reward
// is earned.
void MobAdsRewarded::HandleUserEarnedReward() { revAds->GetReward(); }
