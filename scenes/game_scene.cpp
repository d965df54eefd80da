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
#include "engine/sprite_renderer.h"
#include "localization/localized_text.h"
#include "engine/engine.h"
#include "riding/autopilot.h"
#include "riding/pad_keyboard.h"
#include "riding/pad_setting.h"
#include "riding/speedo.h"
#include "run/game_statistic.h"
#include "run/crash_summary.h"
#include "run/ghost.h"
#include "run/goal.h"
#include "run/goal_marks.h"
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
#include "scenes/button_row.h"
#include "scenes/ride_panels.h"
#include "scenes/ride_pieces.h"
#include "scenes/ride_teaching.h"
#include "scenes/rider_templates.h"
#include "scenes/run_chart_view.h"
#include "scenes/run_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenery_dressing.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/leaderboard.h"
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
// The HUD's and the panels' smallest texts: 12 px on a 640x360 window.
constexpr float kHudCaptionSize = 36;
constexpr float kPanelSmallText = 38;  // the panels shrink a little to fit the screen
// A panel button: 44 px tall on a 640x360 window.
constexpr float kPanelButtonHeight = kSecondaryButtonSize.y;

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

// The finish panel's header: the title beside the rating, or alone when none shows. A failed
// run is headed by its result text ("Level not completed!") instead of the title, and the line
// under the header says how many points it was short of the first goal.
class FinishHeader final : public Component {
public:
    static constexpr Vec2 kHeaderAt{0, 412};
    static constexpr Vec2 kResultAt{0, 272};
    GameStatistic* gs = nullptr;
    GameObject* title = nullptr;
    Text* result = nullptr;
    GameObject* shortfall = nullptr;
    void Update() override {
        if (!gs || !title || !result) return;
        title->GetComponent<UiRect>()->anchoredPosition.x = RatedInHeader() ? -200.0f : 0.0f;
        const bool failed = gs->finished() && gs->finishScore() < static_cast<float>(gs->ScoreGoal);
        if (title->activeSelf() == failed) title->SetActive(!failed);
        if (shortfall && shortfall->activeSelf() != failed) shortfall->SetActive(failed);
        auto* r = result->gameObject().GetComponent<UiRect>();
        r->anchoredPosition = failed ? kHeaderAt : kResultAt;
        r->sizeDelta = failed ? Vec2{900, 100} : Vec2{940, 80};
        result->fontSize = failed ? 60.0f : 46.0f;
        result->color = failed ? Color::Rgb(0xFF8A7A) : Color::White();
    }

private:
    // The rating stands right of the layout's centre in the header; a chapter's three stars
    // stand on the centre line lower down and leave the header to the title.
    bool RatedInHeader() const {
        const GameObject* stars = gs->starExist;
        const auto* cam = engine().FindObjectOfType<Camera2D>();
        const auto* layout = gameObject().GetComponent<UiRect>();
        if (!stars || stars->destroyed() || !cam || !layout) return false;
        return stars->position().x > cam->ScreenToWorld(layout->ScreenRect().Center()).x + 1;
    }
};

// The level's three goals in a row at height `y`, `pitch` apart: a star, lit once the run's
// score reached the goal, and the goal's points beside it.
GoalMarks& MakeGoalMarks(Engine& e, GameObject& parent, const std::string& name, float y, float pitch,
                         GameStatistic& gs) {
    GameObject& row = UiObject(e, parent, name, kCenter, {0, y}, {3 * pitch, 70});
    auto& marks = row.AddComponent<GoalMarks>();
    marks.gs = &gs;
    for (size_t i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1) * pitch;
        const std::string n = std::to_string(i + 1);
        GameObject& star = MakeImage(e, row, name + "Star" + n, GoalMarks::kEmptyStar, kCenter, {x - 70, 0}, {64, 64});
        marks.stars[i] = star.GetComponent<Image>();
        marks.stars[i]->raycastTarget = false;
        marks.goals[i] = &OutlinedText(e, row, name + "Goal" + n, 52, kCenter, {x + 55, 0}, {170, 66}, TextAlign::Left);
    }
    return marks;
}

// A bar's caption, inside its left end over the fill.
void BarCaption(Engine& e, GameObject& bar, const std::string& name, const char* key) {
    OutlinedLabel(e, bar, name, kHudCaptionSize, kLeft, {20, 0}, {360, 46}, TextAlign::Left).key = key;
}

void BuildHud(Engine& e, GameObject& canvas, GameStatistic& gs) {
    GameObject& barFrame = MakeImage(e, canvas, "ProgressFrame", "ui/bar_frame.svg", kTop, {kHudX, -18}, {640, 46});
    barFrame.GetComponent<Image>()->raycastTarget = false;
    GameObject& barFill = MakeImage(e, barFrame, "ProgressFill", "ui/bar_fill.svg", kStretch, {0, 0}, {0, 0});
    auto& fill = *barFill.GetComponent<Image>();
    fill.raycastTarget = false;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    barFill.AddComponent<ProgressBar>().img = &fill;
    BarCaption(e, barFrame, "ProgressCaption", "DISTANCE");

    GameObject& starFrame = MakeImage(e, canvas, "StarBarFrame", "ui/starbar_frame.svg", kTop, {kHudX, -72}, {640, 50});
    starFrame.GetComponent<Image>()->raycastTarget = false;
    GameObject& starFill = MakeImage(e, starFrame, "StarBar", "ui/starbar_fill.svg", kStretch, {0, 0}, {0, 0});
    auto& goal = starFill.AddComponent<Goal>();
    goal.progress = starFill.GetComponent<Image>();
    goal.progress->raycastTarget = false;
    goal.progress->fillMethod = FillMethod::Horizontal;
    goal.progress->fillAmount = 0;
    BarCaption(e, starFrame, "StarBarCaption", "GOALS");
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

// Tagged "GameOver"; built showing, as the bike body finds and hides it when it starts.
// Under the title, what the run had when it crashed (its points, how far it got, the goals it
// reached, and that only a finish pays for them), then the run's chart with its crash marked.
void BuildGameOverPanel(Engine& e, GameObject& canvas, Scenes& sc, GameStatistic& gs, RunRecorder& recorder) {
    const Modal m = MakeSideModal(e, canvas, "GameOverPanel", {860, 940});
    m.root->SetTag("GameOver");
    m.root->AddComponent<PanelReveal>();  // the frozen crash is seen first
    GameObject& layout = *m.content;
    OutlinedLabel(e, layout, "GameOverTitle", 64, kCenter, {0, m.headerY}, {700, 90}).key = "GAME OVER";
    OutlinedLabel(e, layout, "CrashedText", 50, kCenter, {0, 268}, {760, 70}).key = "CRASHED";
    auto& summary = layout.AddComponent<CrashSummary>();
    summary.gs = &gs;
    OutlinedLabel(e, layout, "GameOverScoreCaption", kPanelSmallText, kCenter, {-230, 204}, {300, 50}).key = "SCORE";
    OutlinedLabel(e, layout, "GameOverDistanceCaption", kPanelSmallText, kCenter, {170, 204}, {460, 50}).key =
        "DISTANCE";
    summary.scoreText = &OutlinedText(e, layout, "GameOverScore", 52, kCenter, {-230, 140}, {300, 66});
    summary.distanceText = &OutlinedText(e, layout, "GameOverDistance", 52, kCenter, {170, 140}, {460, 66});
    MakeGoalMarks(e, layout, "GameOverGoals", 55, 280, gs);
    OutlinedLabel(e, layout, "GameOverNote", kPanelSmallText, kCenter, {0, -10}, {800, 50}).key = "CRASH NOTE";
    MakeRunChart(e, layout, kCenter, {0, -163}, {800, 250}, recorder).gameObject().SetName("GameOverChart");
    LocalizeButton(SecondaryButton(e, layout, "GameOverMenuButton", {-160, -378}, [&sc] { sc.LoadScene(kMainMenuScene); }))
        .key = "MENU";
    LocalizeButton(MakeButton(e, layout, "GameOverRetryButton", "", kCenter, {160, -378}, {300, kPanelButtonHeight},
                              [&sc] { sc.Retry(); }))
        .key = "RETRY";
}

// The finish panel, centred: the title and the rating share the header (a failed run is headed
// by its result text), then the result text or how far a failed run fell short; the run's score
// beside the coins it paid (and the coins in hand); the three goals with the reached ones lit;
// the run's chart; MENU, RETRY and one of NEXT LEVEL or CHAPTERS (never both: the finish hides
// the one that does not apply), centred as a row. The rating is a world sprite placed from the
// layout's centre: world (7, 15) is the header's right half, (0, 3) the gap between the score and
// the coins.
void BuildFinishPanel(Engine& e, GameObject& canvas, Scenes& sc, GameStatistic& gs, RunRecorder& recorder,
                      Text*& coins) {
    GameObject& veil = MakeImage(e, canvas, "FinishPanel", "", kStretch, {0, 0}, {0, 0});
    veil.GetComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 0.5f};
    GameObject& layout = UiObject(e, veil, run_templates::kFinishLayoutName, kCenter, {0, 0}, {1040, 1070});
    layout.AddComponent<FitInParent>().margin = {20, 8};
    MakeImage(e, layout, "FinishPanelBox", "ui/panel.svg", kCenter, {0, -20}, {1000, 1030})
        .GetComponent<Image>()
        ->raycastTarget = false;
    LocalizedText& title = OutlinedLabel(e, layout, "FinishTitle", 72, kCenter, FinishHeader::kHeaderAt, {400, 100});
    title.key = "FINISH";
    Text& result = OutlinedText(e, layout, "ScoreText", 46, kCenter, FinishHeader::kResultAt, {940, 80});
    gs.ScoreText = &result;
    Text& shortfall = OutlinedText(e, layout, "GoalShortText", 44, kCenter, FinishHeader::kResultAt, {940, 80});
    auto& header = layout.AddComponent<FinishHeader>();
    header.gs = &gs;
    header.title = &title.gameObject();
    header.result = &result;
    header.shortfall = &shortfall.gameObject();

    // The run's score against the goal, won or lost, and what it paid.
    auto& line = layout.AddComponent<RunScoreLine>();
    line.gs = &gs;
    line.shortText = &shortfall;
    OutlinedLabel(e, layout, "FinishScoreCaption", kPanelSmallText, kCenter, {-300, 202}, {340, 50}).key = "SCORE";
    line.scoreText = &OutlinedText(e, layout, "FinishScore", 64, kCenter, {-300, 140}, {300, 76});
    OutlinedLabel(e, layout, "FinishCoinsCaption", kPanelSmallText, kCenter, {300, 202}, {340, 50}).key = "COINS EARNED";
    GameObject& coin = MakeImage(e, layout, "CoinIcon", "ui/coin.svg", kCenter, {200, 140}, {56, 56});
    coin.GetComponent<Image>()->raycastTarget = false;
    line.earnedText = &OutlinedText(e, layout, "EarnedText", 58, kCenter, {352, 140}, {235, 76}, TextAlign::Left);
    // The coins in hand, smaller, under what the run paid.
    OutlinedLabel(e, layout, "FinishTotalCaption", kPanelSmallText, kCenter, {240, 78}, {170, 50}, TextAlign::Right)
        .key = "COINS TOTAL";
    coins = &OutlinedText(e, layout, "CoinsText", kPanelSmallText, kCenter, {410, 78}, {150, 50}, TextAlign::Left);
    MakeGoalMarks(e, layout, "FinishGoals", -15, 300, gs);

    MakeRunChart(e, layout, kCenter, {0, -215}, {940, 250}, recorder);

    Button& menu = SecondaryButton(e, layout, "FinishMenuButton", {-330, -440}, [&sc] { sc.LoadScene(kMainMenuScene); });
    LocalizeButton(menu).key = "MENU";
    Button& retry = SecondaryButton(e, layout, "FinishRetryButton", {-30, -440}, [&sc] { sc.Retry(); });
    LocalizeButton(retry).key = "RETRY";
    Button& next = MakeButton(e, layout, "NextButton", "", kCenter, {300, -440}, {320, kPanelButtonHeight},
                              [&gs] { gs.PlayNext(); });
    LocalizeButton(next).key = "NEXT LEVEL";
    Button& chaps = MakeButton(e, layout, "ChaptersButton", "", kCenter, {300, -440}, {320, kPanelButtonHeight},
                               [&sc] { sc.LoadScene(kChapterScene); });
    LocalizeButton(chaps).key = "CHAPTERS";
    layout.AddComponent<ButtonRow>().items = {&menu.gameObject(), &retry.gameObject(), &next.gameObject(),
                                              &chaps.gameObject()};
    OneLabelSize({&menu, &retry, &next, &chaps});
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
    auto& worldGhost = e.CreateObject("WorldGhost").AddComponent<Ghost>();
    worldGhost.recorder = &recorder;
    worldGhost.kind = Ghost::Kind::World;
    worldGhost.tint = Ghost::kWorldTint;

    MakeRidePads(e, &hud);
    // Beside the bike, under the throttle pad.
    Speedo& speedo = MakeSpeedometer(e, hud, {330, 16}, 260);
    gs.Speedo = &speedo.gameObject();
    BuildHud(e, hud, gs);
    MakeBalanceGauge(e, hud, kTop, kGaugePos, kGaugeSize);
    MakeRideLessons(e, hud, kHudX, false);
    MakeGhostMarker(e, hud, Ghost::Kind::World, &MakeGhostMarker(e, hud));
    Button& pause = MakeIconButton(e, hud, "PauseButton", "pause", kBottomRight, {-40, 40}, 136, [&sc] { sc.Pause(); });

    sc.pausePanel = &MakePausePanel(e, panels, [&sc] { sc.Pause(); }, {"PauseRetryButton", "RETRY", [&sc] { sc.Retry(); }},
                                    {"PauseMenuButton", "MENU", [&sc] { sc.LoadScene(kMainMenuScene); }}, "KEYS HINT",
                                    "TOUCH HINT");
    BuildGameOverPanel(e, panels, sc, gs, recorder);
    Text* coins = nullptr;
    BuildFinishPanel(e, panels, sc, gs, recorder, coins);
    // The info plate too: the panels give the run's figures, and the side panel would cut it.
    HideHudUnderPanels(controls, {&pause.gameObject(), gs.InfoText},
                       {sc.pausePanel, e.Find("GameOverPanel"), gs.FinishPanel});
    AddSceneServices(e, coins, nullptr);
    e.CreateObject("LastRide").AddComponent<LastRide>();

    if (e.config().HasFlag("autopilot")) EnableAutopilot(e, Autopilot::Mode::Score);
}

}  // namespace bp
