// The level ride (build index 6, "Game"): the chapter's scenery, the road, the chosen bike and
// rider, the pads and speedometer, the run HUD, and the pause, game-over and finish panels.
//
// The finish rating is cloned at (7, 15) and enlarged three times in the coordinates of a view
// 40 units tall centred at the origin (27 reference units of the UI per world unit), which puts
// it in the finish panel's header beside its title, and the chapter-completing three stars at
// (0, 3) in the panel's middle; the rating itself moves to that spot under the ride's camera.

#include <string>

#include "data/save_system.h"
#include "localization/localized_text.h"
#include "platform/engine.h"
#include "riding/autopilot.h"
#include "riding/pad_keyboard.h"
#include "riding/speedo.h"
#include "run/game_statistic.h"
#include "run/ghost.h"
#include "run/goal.h"
#include "run/info_text.h"
#include "run/pause_key.h"
#include "run/progress_bar.h"
#include "run/run_chart.h"
#include "run/run_recorder.h"
#include "run/scenes.h"
#include "run/score.h"
#include "scenes/bike_templates.h"
#include "scenes/ride_panels.h"
#include "scenes/ride_pieces.h"
#include "scenes/rider_templates.h"
#include "scenes/run_chart_view.h"
#include "scenes/run_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenery_dressing.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/mob_ads_simple.h"

namespace bp {

namespace {

using namespace build;

constexpr int kMainMenuScene = 0;
constexpr int kChapterScene = 3;
const Color kSky = Color::Rgb(0x7EC8F2);
constexpr float kRideHalfHeight = 13;  // world units from the view's centre to its top
constexpr float kRideCameraY = -7;  // the bottom edge at the road's bottom, y -20

// The HUD keeps to the strip between the brake pad (left 0.4 of the height) and the throttle
// pad (right 0.7 of the height): its centre, in reference units from the screen's centre.
constexpr float kHudX = -162;
// The balance gauge, under the score where the eye already is.
constexpr float kGaugeSize = 210;
const Vec2 kGaugePos{kHudX, -190 - kGaugeSize / 2};

void BuildHud(Engine& e, GameObject& canvas, GameStatistic& gs) {
    GameObject& barFrame = MakeImage(e, canvas, "ProgressFrame", "ui/bar_frame.svg", kTop, {kHudX, -22}, {640, 36});
    barFrame.GetComponent<Image>()->raycastTarget = false;
    GameObject& barFill = MakeImage(e, barFrame, "ProgressFill", "ui/bar_fill.svg", kStretch, {0, 0}, {0, 0});
    auto& fill = *barFill.GetComponent<Image>();
    fill.raycastTarget = false;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    barFill.AddComponent<ProgressBar>().img = &fill;

    GameObject& starFrame = MakeImage(e, canvas, "StarBarFrame", "ui/starbar_frame.svg", kTop, {kHudX, -72}, {640, 50});
    starFrame.GetComponent<Image>()->raycastTarget = false;
    GameObject& starFill = MakeImage(e, starFrame, "StarBar", "ui/starbar_fill.svg", kStretch, {0, 0}, {0, 0});
    auto& goal = starFill.AddComponent<Goal>();
    goal.progress = starFill.GetComponent<Image>();
    goal.progress->raycastTarget = false;
    goal.progress->fillMethod = FillMethod::Horizontal;
    goal.progress->fillAmount = 0;
    // "123/500": the run's points and the next goal, side by side under the bar.
    Text& points = OutlinedText(e, canvas, "ScoreLabel", 54, kTop, {kHudX - 150, -128}, {300, 70}, TextAlign::Right);
    points.gameObject().AddComponent<Score>().txt = &points;
    goal.txt = &OutlinedText(e, canvas, "GoalLabel", 54, kTop, {kHudX + 150, -128}, {300, 70}, TextAlign::Left);
    goal.txt->color = Color::Rgb(0xFFD23F);

    Text& info = OutlinedText(e, canvas, "InfoText", 30, kBottomLeft, {30, 24}, {560, 170}, TextAlign::Left);
    info.valign = TextVAlign::Bottom;
    info.color = {1, 1, 1, 0.8f};
    info.gameObject().AddComponent<InfoText>().text = &info;
    gs.InfoText = &info.gameObject();
}

void BuildPausePanel(Engine& e, GameObject& canvas, Scenes& sc) {
    const Modal m = MakeModal(e, canvas, "PausePanel", {0, 0}, {900, 600});
    OutlinedLabel(e, *m.root, "PauseTitle", 64, kCenter, {0, m.headerY}, {800, 90}).key = "PAUSE";
    LocalizeButton(MakeButton(e, *m.root, "ResumeButton", "", kCenter, {0, 60}, {560, 130}, [&sc] { sc.Pause(); }))
        .key = "RESUME";
    LocalizeButton(SecondaryButton(e, *m.root, "PauseRetryButton", {-160, -110}, [&sc] { sc.Retry(); })).key = "RETRY";
    LocalizeButton(SecondaryButton(e, *m.root, "PauseMenuButton", {160, -110}, [&sc] { sc.LoadScene(kMainMenuScene); }))
        .key = "MENU";
    LocalizedText& keys = OutlinedLabel(e, *m.root, "KeysHint", 26, kCenter, {0, -225}, {840, 50});
    keys.key = "KEYS HINT";
    sc.pausePanel = m.root;
}

// Tagged "GameOver"; built showing, as the bike body finds and hides it when it starts.
// The run's chart sits between the text and the buttons, its crash marked.
void BuildGameOverPanel(Engine& e, GameObject& canvas, Scenes& sc, RunRecorder& recorder) {
    const Modal m = MakeModal(e, canvas, "GameOverPanel", {0, 0}, {1040, 720});
    m.root->SetTag("GameOver");
    OutlinedLabel(e, *m.root, "GameOverTitle", 64, kCenter, {0, m.headerY}, {800, 90}).key = "GAME OVER";
    OutlinedLabel(e, *m.root, "CrashedText", 56, kCenter, {0, 175}, {800, 90}).key = "CRASHED";
    MakeRunChart(e, *m.root, kCenter, {0, -5}, {960, 230}, recorder).gameObject().SetName("GameOverChart");
    LocalizeButton(MakeButton(e, *m.root, "GameOverRetryButton", "", kCenter, {160, -240}, {320, 120},
                        [&sc] { sc.Retry(); }))
        .key = "RETRY";
    LocalizeButton(SecondaryButton(e, *m.root, "GameOverMenuButton", {-160, -240}, [&sc] { sc.LoadScene(kMainMenuScene); }))
        .key = "MENU";
}

// The finish panel: title in the header with the rating beside it (world (7, 15) is reference
// (189, 405) from the centre), the result text, the coin balance, then MENU, RETRY and one of
// NEXT LEVEL or CHAPTERS (never both: the finish hides the one that does not apply).
void BuildFinishPanel(Engine& e, GameObject& canvas, Scenes& sc, GameStatistic& gs, RunRecorder& recorder,
                      Text*& coins) {
    const Modal m = MakeModal(e, canvas, "FinishPanel", {0, 110}, {1040, 800});
    OutlinedLabel(e, *m.root, "FinishTitle", 72, kCenter, {-250, m.headerY - 4}, {480, 100}).key = "FINISH";
    Text& result = OutlinedText(e, *m.root, "ScoreText", 46, kCenter, {0, 250}, {960, 150});
    gs.ScoreText = &result;
    MakeRunChart(e, *m.root, kCenter, {0, 80}, {960, 230}, recorder);
    GameObject& coin = MakeImage(e, *m.root, "CoinIcon", "ui/coin.svg", kCenter, {-120, -62}, {80, 80});
    coin.GetComponent<Image>()->raycastTarget = false;
    coins = &OutlinedText(e, *m.root, "CoinsText", 54, kCenter, {90, -62}, {300, 80}, TextAlign::Left);

    LocalizeButton(SecondaryButton(e, *m.root, "FinishMenuButton", {-340, -190}, [&sc] { sc.LoadScene(kMainMenuScene); }))
        .key = "MENU";
    LocalizeButton(SecondaryButton(e, *m.root, "FinishRetryButton", {-30, -190}, [&sc] { sc.Retry(); })).key = "RETRY";
    Button& next = MakeButton(e, *m.root, "NextButton", "", kCenter, {300, -190}, {340, 124}, [&gs] { gs.PlayNext(); });
    LocalizeButton(next).key = "NEXT LEVEL";
    Button& chaps = MakeButton(e, *m.root, "ChaptersButton", "", kCenter, {300, -190}, {340, 124},
                               [&sc] { sc.LoadScene(kChapterScene); });
    LocalizeButton(chaps).key = "CHAPTERS";
    gs.next = &next.gameObject();
    gs.chaps = &chaps.gameObject();
    gs.FinishPanel = m.root;
    gs.stars = run_templates::FinishStars();
}

}  // namespace

void BuildGameScene(Engine& e) {
    // Framed close on the bike: the road near the bottom, the rider in the lower middle.
    MakeCamera(e, kRideHalfHeight, kSky, {0, kRideCameraY, 0});
    DressRideScenery(e, SavedChapter(e));
    MakeRoad(e);

    GameObject& hud = MakeCanvas(e, "HudCanvas");
    GameObject& panels = MakeCanvas(e, "PanelCanvas", 20);

    // The controls first: their start clones the bike and rider that the rest look up.
    GameObject& controls = e.CreateObject("Scenes");
    auto& sc = controls.AddComponent<Scenes>();
    sc.bike = BikeTemplates();
    sc.rider = RiderTemplates();
    sc.ads = &e.CreateObject("MobAdsSimple").AddComponent<MobAdsSimple>();
    controls.AddComponent<PauseKey>().sc = &sc;
    controls.AddComponent<PadKeyboard>();

    GameObject& statsObj = e.CreateObject("GameStatistic");
    statsObj.SetTag("GameStatistic");
    auto& gs = statsObj.AddComponent<GameStatistic>();
    gs.sc = &sc;
    // After the statistics on their object: it records each step the statistics counted.
    auto& recorder = statsObj.AddComponent<RunRecorder>();
    e.CreateObject("Ghost").AddComponent<Ghost>().recorder = &recorder;

    MakeRidePads(e, &hud);
    // Beside the bike, under the throttle pad.
    Speedo& speedo = MakeSpeedometer(e, hud, {330, 16}, 260);
    gs.Speedo = &speedo.gameObject();
    BuildHud(e, hud, gs);
    MakeBalanceGauge(e, hud, kTop, kGaugePos, kGaugeSize);
    MakeIconButton(e, hud, "PauseButton", "pause", kBottomRight, {-40, 40}, 130, [&sc] { sc.Pause(); });

    BuildPausePanel(e, panels, sc);
    BuildGameOverPanel(e, panels, sc, recorder);
    Text* coins = nullptr;
    BuildFinishPanel(e, panels, sc, gs, recorder, coins);
    AddSceneServices(e, coins, nullptr);

    if (e.config().HasFlag("autopilot")) EnableAutopilot(e, Autopilot::Mode::Score);
}

}  // namespace bp
