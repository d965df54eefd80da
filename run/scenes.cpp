/*
 * Sets up a ride scene and handles the ways out of it. Start places the saved bike and rider; the
 * retries share CountRunAndLoad, which counts the run in the save and chooses between loading the
 * scene and showing an advert. Pausing, by button or by the app losing the foreground, is refused
 * once RideOver says the ride has ended.
 */
#include "run/scenes.h"

#include <string>

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "riding/motor_sound.h"
#include "run/game_statistic.h"
#include "services/mob_ads_simple.h"
#include "traffic/fp_game_statistic.h"

void Scenes::Start() {
    // Pause leaves the scale at 0 and a retry does not restore it, so each ride sets it running
    // itself.
    engine().SetTimeScale(1);
    bp::GameObject* o = engine().FindWithTag("SaveSystem");
    SV = o ? o->GetComponent<SaveSystem>() : nullptr;
    if (!SV) {
        engine().log().Warn("ride", "no SaveSystem in the scene; no bike is placed");
    } else {
        Place(bike, SV->sv.bikeSel, kBikeAt, "bike");
        Place(rider, SV->sv.suitSel, kRiderAt, "rider");
    }
    if (pausePanel) pausePanel->SetActive(false);
}

void Scenes::Place(const std::vector<bp::PrefabRef>& list, int32_t id, bp::Vec3 at, const char* what) {
    if (list.empty()) {
        engine().log().Warn("ride", std::string("no ") + what + " templates in the scene");
        return;
    }
    if (id < 0 || id >= static_cast<int32_t>(list.size())) {
        engine().log().Warn("ride", std::string("the save selects ") + what + " " + std::to_string(id) +
                                        ", which does not exist; the first one rides instead");
        // Covers negative and too large numbers alike; the save keeps its selection, only this
        // ride uses the first template.
        id = 0;
    }
    engine().Instantiate(list[id], at);
}

void Scenes::LoadScene(int32_t sceneNum) { engine().LoadScene(sceneNum); }

// Without a save there is nothing to count, so the scene loads at once. From the threshold on, a
// set ads component takes over and `scene` is not loaded here.
void Scenes::CountRunAndLoad(int scene) {
    if (!SV) {
        engine().LoadScene(scene);
        return;
    }
    SV->sv.adsCount = SaturatedAdd(SV->sv.adsCount, 1);
    // Saved before the scene or the advert takes over, so the count includes this run.
    SV->svSave();
    if (SV->sv.adsCount < kAdsThreshold) {
        engine().LoadScene(scene);
        return;
    }
    if (ads) {
        HideStars();
        ads->ShowAd();
    } else {
        engine().LoadScene(scene);
    }
}

void Scenes::HideStars() {
    // The finish rating draws over the UI, so over an advert too; the scene is left either way.
    for (bp::GameObject* o : engine().FindGameObjectsWithTag("Star")) o->SetActive(false);
}

void Scenes::Retry() { CountRunAndLoad(kLevelScene); }

void Scenes::FPRetry() {
    // A best score is the player's: a retry keeps it, as Finish does.
    if (auto* fps = engine().FindComponentWithTag<FPGameStatistic>("GameStatistic")) fps->KeepBest();
    CountRunAndLoad(kFreePlayScene);
}

void Scenes::AdBreak() {
    if (ads) {
        HideStars();
        ads->ShowAd();
        return;
    }
    engine().log().Warn("ride", "no interstitial placement is set; the level starts without one");
    engine().LoadScene(kLevelScene);
}

void Scenes::ADS() {}

void Scenes::Exit() { engine().Quit(); }

// Either sign is enough: a visible game-over object, or level statistics that report the finish.
// Where the tagged object carries no GameStatistic, only the first can apply.
bool Scenes::RideOver() const {
    if (engine().FindWithTag("GameOver")) return true;  // only found while it shows
    bp::GameObject* o = engine().FindWithTag("GameStatistic");
    const GameStatistic* gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    return gs && gs->finished();
}

void Scenes::OnApplicationPause(bool pause) {
    // Pause is a toggle, so without the isPaused test, sending a paused game to the background
    // would set it running again. Coming back does not resume the ride.
    if (pause && started() && !isPaused && !RideOver()) Pause();
}

void Scenes::Pause() {
    // A crashed or finished ride is over: neither the pause panel nor the time scale may
    // bring it back to life.
    if (RideOver()) return;
    if (!isPaused) {
        engine().SetTimeScale(0);
        motorSound::MotorMute();
        isPaused = true;
        if (pausePanel) pausePanel->SetActive(true);
        return;
    }
    engine().SetTimeScale(1);
    isPaused = false;
    if (pausePanel) pausePanel->SetActive(false);
    // The motor stays mute when sounds are off in the save, or when there is no save to ask.
    if (SV && SV->sv.soundsOn) motorSound::MotorUnMute();
}
