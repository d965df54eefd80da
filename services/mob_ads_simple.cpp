#include "services/mob_ads_simple.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace {
// The publisher's interstitial unit: a build setting.
constexpr const char* kInterstitialUnitId = BP_AD_INTERSTITIAL_ID;
}  // namespace

void MobAdsSimple::Start() {
    interstitial = engine().ads().CreateInterstitial(kInterstitialUnitId);
    interstitial->LoadAd(bp::AdRequest{});
    interstitial->OnAdClosed = [this] { HandleOnAdClosed(); };
    SV = nullptr;
    if (bp::GameObject* o = engine().FindWithTag("SaveSystem")) SV = o->GetComponent<SaveSystem>();
    if (!SV)
        engine().log().Warn(
            "ads", "no SaveSystem in the scene; a shown advert cannot reset the run counter");
}

void MobAdsSimple::OnDestroy() {
    // A closed event still queued for the main thread must not reach a placement that is gone.
    if (interstitial) interstitial->OnAdClosed = nullptr;
}

int MobAdsSimple::SceneAfterAdvert(std::string_view name) {
    if (name == "FreePlay") return 9;
    if (name == "Game") return 6;
    if (name == "LevelSelect") return 6;
    return -1;
}

void MobAdsSimple::ShowAd() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        if (SV) {
            SV->sv.adsCount = 0;
            SV->svSave();
        }
        return;
    }
    MoveOn();  // no fill or no network: never wait for an advert
}

void MobAdsSimple::HandleOnAdClosed() { MoveOn(); }

void MobAdsSimple::MoveOn() {
    const int next = SceneAfterAdvert(engine().activeSceneName());
    if (next >= 0) engine().LoadScene(next);
}
