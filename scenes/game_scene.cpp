// The level ride (build index 6, "Game"): the chapter's scenery, the road, the chosen bike and
// rider, the pads and speedometer, the run HUD, and the pause, game-over and finish panels.
//
// The finish rating is cloned at (7, 15) and enlarged three times in the coordinates of the
// finish layout (run_templates::kFinishLayoutName), which puts it in the finish panel's header
// beside its title, and the chapter-completing three stars at (0, 3) in the panel's middle.

#include <algorithm>
#include <string>
#include <vector>

#include "data/save_system.h"
#include "platform/prefs.h"
#include "localization/localized_text.h"
#include "platform/engine.h"
#include "riding/autopilot.h"
#include "riding/pad_keyboard.h"
#include "riding/pad_setting.h"
#include "riding/speedo.h"
#include "run/game_statistic.h"
#include "run/ghost.h"
#include "run/goal.h"
#include "run/info_text.h"
#include "run/panel_reveal.h"
#include "run/pause_key.h"
#include "run/progress_bar.h"
#include "run/run_chart.h"
#include "run/run_recorder.h"
#include "run/scenes.h"
#include "run/run_score_line.h"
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
// The balance gauge, at the top beside the bars: lower down it would cover the bike on short
// screens, the rider at rest and the front wheel in a wheelie.
constexpr float kGaugeSize = 210;
const Vec2 kGaugePos{kHudX + 320 + 10 + kGaugeSize / 2, -20 - kGaugeSize / 2};

// Grows the info plate with its text: two lines of speed and points, more with a hint.
class InfoPlateFit final : public Component {
public:
    Text* text = nullptr;
    void Update() override {
        if (!text) return;
        const std::string& t = text->text();
        const int lines = 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
        auto* r = gameObject().GetComponent<UiRect>();
        r->sizeDelta = {lines > 2 ? 640.0f : 330.0f, 26.0f + 49.0f * static_cast<float>(lines)};
    }
};

// The finish title shares the header with the rating, or has it to itself when no rating shows.
class FinishTitlePlace final : public Component {
public:
    GameStatistic* gs = nullptr;
    void Update() override {
        const bool rated = gs && gs->starExist && !gs->starExist->destroyed();
        gameObject().GetComponent<UiRect>()->anchoredPosition.x = rated ? -200.0f : 0.0f;
    }
};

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

    // Speed and points on a HUD plate in the top corner above the drawn throttle pad, clear of
    // the road and of the brake.
    const bool swapped = pad_setting::Swapped(e.prefs());
    GameObject& plate = MakeImage(e, canvas, "InfoPlate", "ui/btn_secondary.svg", swapped ? kTopLeft : kTopRight,
                                  {swapped ? 24.0f : -24.0f, -20}, {330, 124});
    plate.GetComponent<Image>()->raycastTarget = false;
    plate.GetComponent<Image>()->color = {1, 1, 1, 0.85f};
    Text& info = OutlinedText(e, plate, "InfoText", 38, kStretch, {0, 4}, {-44, -22}, TextAlign::Left);
    info.gameObject().AddComponent<InfoText>().text = &info;
    plate.AddComponent<InfoPlateFit>().text = &info;
    gs.InfoText = &plate;
}

void BuildPausePanel(Engine& e, GameObject& canvas, Scenes& sc) {
    const Modal m = MakeModal(e, canvas, "PausePanel", {0, 0}, {1000, 620});
    OutlinedLabel(e, *m.root, "PauseTitle", 64, kCenter, {0, m.headerY}, {800, 90}).key = "PAUSE";
    LocalizeButton(MakeButton(e, *m.root, "ResumeButton", "", kCenter, {0, 60}, {560, 130}, [&sc] { sc.Pause(); }))
        .key = "RESUME";
    LocalizeButton(SecondaryButton(e, *m.root, "PauseRetryButton", {-160, -110}, [&sc] { sc.Retry(); })).key = "RETRY";
    LocalizeButton(SecondaryButton(e, *m.root, "PauseMenuButton", {160, -110}, [&sc] { sc.LoadScene(kMainMenuScene); }))
        .key = "MENU";
    LocalizedText& keys = OutlinedLabel(e, *m.root, "KeysHint", 34, kCenter, {0, -225}, {940, 90});
    keys.key = "KEYS HINT";
    sc.pausePanel = m.root;
}

// Tagged "GameOver"; built showing, as the bike body finds and hides it when it starts.
// The run's chart sits between the text and the buttons, its crash marked.
void BuildGameOverPanel(Engine& e, GameObject& canvas, Scenes& sc, RunRecorder& recorder) {
    const Modal m = MakeSideModal(e, canvas, "GameOverPanel", {860, 780});
    m.root->SetTag("GameOver");
    m.root->AddComponent<PanelReveal>();  // the frozen crash is seen first
    GameObject& layout = *m.content;
    OutlinedLabel(e, layout, "GameOverTitle", 64, kCenter, {0, 320}, {700, 90}).key = "GAME OVER";
    OutlinedLabel(e, layout, "CrashedText", 56, kCenter, {0, 200}, {700, 90}).key = "CRASHED";
    MakeRunChart(e, layout, kCenter, {0, -15}, {800, 290}, recorder).gameObject().SetName("GameOverChart");
    LocalizeButton(MakeButton(e, layout, "GameOverRetryButton", "", kCenter, {160, -272}, {300, 120},
                              [&sc] { sc.Retry(); }))
        .key = "RETRY";
    LocalizeButton(SecondaryButton(e, layout, "GameOverMenuButton", {-160, -272}, [&sc] { sc.LoadScene(kMainMenuScene); }))
        .key = "MENU";
}

// The finish panel, centred: the title and the rating share the header, then the result text,
// the run's score against the level's goal beside the coin balance, the run's chart, and MENU,
// RETRY and one of NEXT LEVEL or CHAPTERS (never both: the finish hides the one that does not
// apply). The rating is a world sprite placed from the layout's centre: world (7, 15) is the
// header's right half, (0, 3) the gap over the score line.
void BuildFinishPanel(Engine& e, GameObject& canvas, Scenes& sc, GameStatistic& gs, RunRecorder& recorder,
                      Text*& coins) {
    GameObject& veil = MakeImage(e, canvas, "FinishPanel", "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.5f};
    GameObject& layout = UiObject(e, veil, run_templates::kFinishLayoutName, kCenter, {0, 0}, {1040, 1070});
    layout.AddComponent<FitInParent>().margin = {20, 8};
    MakeImage(e, layout, "FinishPanelBox", "ui/panel.svg", kCenter, {0, -20}, {1000, 1030})
        .GetComponent<Image>()
        ->raycastTarget = false;
    LocalizedText& title = OutlinedLabel(e, layout, "FinishTitle", 72, kCenter, {0, 412}, {400, 100});
    title.key = "FINISH";
    title.gameObject().AddComponent<FinishTitlePlace>().gs = &gs;
    Text& result = OutlinedText(e, layout, "ScoreText", 46, kCenter, {0, 205}, {940, 110});
    gs.ScoreText = &result;

    // The run's score against the goal, won or lost.
    auto& line = layout.AddComponent<RunScoreLine>();
    line.gs = &gs;
    OutlinedLabel(e, layout, "FinishScoreCaption", 36, kCenter, {-320, 0}, {300, 50}).key = "SCORE";
    OutlinedLabel(e, layout, "FinishGoalCaption", 36, kCenter, {0, 0}, {300, 50}).key = "GOAL";
    line.scoreText = &OutlinedText(e, layout, "FinishScore", 64, kCenter, {-320, -62}, {300, 76});
    line.goalText = &OutlinedText(e, layout, "FinishGoal", 64, kCenter, {0, -62}, {300, 76});
    // The coin balance, in the third column.
    OutlinedLabel(e, layout, "FinishCoinsCaption", 36, kCenter, {345, 0}, {250, 50}).key = "COINS";
    GameObject& coin = MakeImage(e, layout, "CoinIcon", "ui/coin.svg", kCenter, {215, -62}, {60, 60});
    coin.GetComponent<Image>()->raycastTarget = false;
    coins = &OutlinedText(e, layout, "CoinsText", 54, kCenter, {355, -62}, {210, 76}, TextAlign::Left);

    MakeRunChart(e, layout, kCenter, {0, -235}, {940, 250}, recorder);

    LocalizeButton(SecondaryButton(e, layout, "FinishMenuButton", {-330, -432}, [&sc] { sc.LoadScene(kMainMenuScene); }))
        .key = "MENU";
    LocalizeButton(SecondaryButton(e, layout, "FinishRetryButton", {-30, -432}, [&sc] { sc.Retry(); })).key = "RETRY";
    Button& next = MakeButton(e, layout, "NextButton", "", kCenter, {300, -432}, {320, 124}, [&gs] { gs.PlayNext(); });
    LocalizeButton(next).key = "NEXT LEVEL";
    Button& chaps = MakeButton(e, layout, "ChaptersButton", "", kCenter, {300, -432}, {320, 124},
                               [&sc] { sc.LoadScene(kChapterScene); });
    LocalizeButton(chaps).key = "CHAPTERS";
    gs.next = &next.gameObject();
    gs.chaps = &chaps.gameObject();
    gs.FinishPanel = &veil;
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
    Button& pause = MakeIconButton(e, hud, "PauseButton", "pause", kBottomRight, {-40, 40}, 130, [&sc] { sc.Pause(); });

    BuildPausePanel(e, panels, sc);
    BuildGameOverPanel(e, panels, sc, recorder);
    Text* coins = nullptr;
    BuildFinishPanel(e, panels, sc, gs, recorder, coins);
    HideHudUnderPanels(controls, {&pause.gameObject()}, {sc.pausePanel, e.Find("GameOverPanel"), gs.FinishPanel});
    AddSceneServices(e, coins, nullptr);

    if (e.config().HasFlag("autopilot")) EnableAutopilot(e, Autopilot::Mode::Score);
}

}  // namespace bp
