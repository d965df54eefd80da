/*
 * Controls leaving the menu and the engine's time scale. Scene changes save the record first when
 * a SaveSystem was found; Play also counts the run there and uses the count to choose between the
 * ride and an advert.
 */
#include "menus/menu_scene_manager.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "services/mob_ads_simple.h"

void MenuSceneManager::Start() {
    // A ride can end frozen (crash, finish); the menu always runs.
    engine().SetTimeScale(1);
    SV = nullptr;
    if (bp::GameObject* o = engine().FindWithTag("SaveSystem")) SV = o->GetComponent<SaveSystem>();
    if (!SV) engine().log().Warn("menu", "no SaveSystem in the scene; scene changes will not save");
}

void MenuSceneManager::LoadScene(int32_t sceneNum) {
    if (SV) SV->svSave();
    engine().LoadScene(sceneNum);
}

void MenuSceneManager::Play() {
    if (!SV) {
        engine().log().Warn("menu", "no SaveSystem: the run is not counted");
        engine().LoadScene(kRideScene);
        return;
    }
    // The count is saved before any branch leaves the scene. Going from 2 to 3 loads the ride at
    // once; from 3 to 4 reaches the threshold, and ShowAd is called without loading a scene here.
    SV->sv.adsCount = SaturatedAdd(SV->sv.adsCount, 1);
    SV->svSave();
    if (SV->sv.adsCount < kAdsThreshold) {
        engine().LoadScene(kRideScene);
        return;
    }
    if (!ads) {
        engine().log().Warn("menu",
                            "no interstitial placement is set; the ride starts without one");
        engine().LoadScene(kRideScene);
        return;
    }
    ads->ShowAd();
}

void MenuSceneManager::Exit() { engine().Quit(); }

void MenuSceneManager::Pause() {
    if (isPaused) {
        engine().SetTimeScale(1);
        isPaused = false;
    } else {
        engine().SetTimeScale(0);
        isPaused = true;
    }
}
