#include "scenes/game_setup.h"

#include "platform/engine.h"
#include "riding/ride_report.h"
#include "run/game_statistic.h"
#include "scenes/scenes.h"

namespace bp {

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(scene::kMainMenu, "MainMenu", BuildMainMenuScene);
    engine.RegisterScene(1, "Settings", BuildSettingsScene);
    engine.RegisterScene(2, "Tutorial", BuildTutorialScene);
    engine.RegisterScene(3, "ChapterSelect", BuildChapterSelectScene);
    engine.RegisterScene(scene::kGarage, "Garage", BuildGarageScene);
    engine.RegisterScene(scene::kLevelSelect, "LevelSelect", BuildLevelSelectScene);
    engine.RegisterScene(scene::kGame, "Game", BuildGameScene);
    engine.RegisterScene(scene::kShop, "Shop", BuildShopScene);
}

namespace {

// The state of a ride, for --report: the bike, and the level run when there is one.
void ReportRide(Engine& e, nlohmann::ordered_json& report) {
    AddRideReport(e, report);
    GameObject* o = e.FindWithTag("GameStatistic");
    const GameStatistic* gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    if (!gs) return;
    nlohmann::ordered_json run;
    run["score"] = gs->score;
    run["distance"] = gs->distance;
    run["levelDistance"] = gs->levelDistance;
    run["finished"] = gs->finished();
    report["run"] = std::move(run);
}

}  // namespace

GameHooks GameHooksForTheGame() {
    GameHooks hooks;
    hooks.registerScenes = RegisterScenes;
    hooks.report = ReportRide;
    return hooks;
}

}  // namespace bp
