#include "scenes/game_setup.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "riding/ride_report.h"
#include "run/game_statistic.h"
#include "run/ghost.h"
#include "run/run_chart.h"
#include "run/run_recorder.h"
#include "traffic/fp_game_statistic.h"
#include "traffic/road_up_down.h"
#include "scenes/house_ad_art.h"
#include "scenes/scenes.h"
#include "services/rev_ads.h"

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
    engine.RegisterScene(scene::kGift, "Gift", BuildGiftScene);
    engine.RegisterScene(scene::kFreePlay, "FreePlay", BuildFreePlayScene);
    // These screens draw sceneries, bikes, riders or traffic, which a browser downloads after
    // the main menu: until they are there, the loading screen stands in.
    engine.RegisterScene(scene::kLoading, "Loading", BuildLoadingScene);
    engine.SetScenesAwaitingAssets({3, scene::kGarage, scene::kLevelSelect, scene::kGame,
                                    scene::kShop, scene::kFreePlay},
                                   scene::kLoading);
    SetHouseAdArt(engine);
}

namespace {

// Free play's run: the bike's lane and the run's score.
void ReportFreePlay(Engine& e, nlohmann::ordered_json& report) {
    const auto* fps = e.FindComponentWithTag<FPGameStatistic>("GameStatistic");
    const auto* rud = e.FindComponentWithTag<RoadUpDown>("BikeCNTRL");
    if (!fps && !rud) return;
    nlohmann::ordered_json run;
    if (rud) run["lane"] = rud->line;
    if (fps) {
        run["score"] = fps->score;
        run["shownScore"] = fps->Rounded();
    }
    report["freePlay"] = std::move(run);
}

// What the player has, as the scene's save component holds it.
void ReportSave(Engine& e, nlohmann::ordered_json& report) {
    const auto* ss = e.FindComponentWithTag<SaveSystem>("SaveSystem");
    if (!ss) return;
    nlohmann::ordered_json save;
    save["coins"] = ss->sv.coins;
    save["score"] = ss->sv.score;
    save["bestScore"] = ss->sv.bestScore;
    save["adsCount"] = ss->sv.adsCount;
    save["chapters"] = ss->sv.chapters.size();
    report["save"] = std::move(save);
}

// The gift screen: what its panels say and whether the watch button works.
void ReportGift(Engine& e, nlohmann::ordered_json& report) {
    const auto* rev = e.FindObjectOfType<RevAds>();
    if (!rev) return;
    nlohmann::ordered_json gift;
    gift["giftButton"] = rev->button->interactable;
    gift["loadPanel"] = rev->loadPan->activeSelf();
    gift["loadText"] = rev->loadText->text();
    gift["watchButton"] = rev->button2->interactable;
    gift["giftPanel"] = rev->giftPan->activeSelf();
    gift["giftText"] = rev->giftText->text();
    report["gift"] = std::move(gift);
}

// The state of a ride, for --report: the bike, and the level run or free-play run there is;
// on the gift screen, its state.
void ReportRide(Engine& e, nlohmann::ordered_json& report) {
    ReportSave(e, report);
    ReportGift(e, report);
    AddRideReport(e, report);
    ReportFreePlay(e, report);
    GameObject* o = e.FindWithTag("GameStatistic");
    const GameStatistic* gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    if (!gs) return;
    nlohmann::ordered_json run;
    run["score"] = gs->score;
    run["distance"] = gs->distance;
    run["levelDistance"] = gs->levelDistance;
    run["finished"] = gs->finished();
    report["run"] = std::move(run);
    // The best runs beside this one: whether the ride had its own and the world's, which it
    // raced, where their ghosts stand, and what the finish chart drew.
    const RunRecorder* recorder = o->GetComponent<RunRecorder>();
    if (!recorder) return;
    nlohmann::ordered_json ghost;
    ghost["best"] = recorder->best.has_value();
    ghost["keptAsBest"] = recorder->keptAsBest();
    ghost["samples"] = recorder->run.size();
    if (recorder->world)
        ghost["world"] = {{"name", recorder->world->name}, {"score", recorder->world->score}};
    else
        ghost["world"] = nullptr;
    nlohmann::ordered_json raced = nlohmann::ordered_json::array();
    if (recorder->ownRaced()) raced.push_back("own");
    if (recorder->worldRaced()) raced.push_back("world");
    ghost["raced"] = std::move(raced);
    for (const auto& obj : e.objects()) {
        const Ghost* g = obj->destroyed() ? nullptr : obj->GetComponent<Ghost>();
        if (!g) continue;
        const bool own = g->kind == Ghost::Kind::Own;
        ghost[own ? "shown" : "worldShown"] = g->shown();
        ghost[own ? "offset" : "worldOffset"] = g->offset();
    }
    if (const RunChart* chart = e.FindObjectOfType<RunChart>(); chart && chart->filled()) {
        ghost["chartRunPoints"] = chart->runLine ? chart->runLine->points.size() : 0;
        ghost["chartBestPoints"] = chart->bestLine ? chart->bestLine->points.size() : 0;
        ghost["chartWorldPoints"] = chart->worldLine ? chart->worldLine->points.size() : 0;
    }
    report["ghost"] = std::move(ghost);
}

// One --pipe line's part: the bike and the run, flat, for a bot to read at a glance.
void PipeState(Engine& e, nlohmann::ordered_json& line) {
    nlohmann::ordered_json report;
    ReportRide(e, report);
    if (report.contains("bike"))
        for (const char* k : {"speed", "upAngle", "onGround", "rwGround", "crashed"})
            line[k] = report["bike"][k];
    if (report.contains("run"))
        for (const char* k : {"score", "distance", "finished"}) line[k] = report["run"][k];
    if (report.contains("freePlay")) {
        const auto& fp = report["freePlay"];
        if (fp.contains("score")) line["score"] = fp["score"];
        if (fp.contains("lane")) line["lane"] = fp["lane"];
    }
}

}  // namespace

GameHooks GameHooksForTheGame() {
    GameHooks hooks;
    hooks.registerScenes = RegisterScenes;
    hooks.report = ReportRide;
    hooks.pipeState = PipeState;
    return hooks;
}

}  // namespace bp
