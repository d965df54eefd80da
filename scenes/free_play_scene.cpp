// Free play (build index 9, "FreePlay"): an endless four-lane road with traffic. The bike
// rides lane 0, nearest the viewer; lanes 0 and 1 carry traffic the bike's way, 2 and 3
// oncoming. The view frames all four lanes with the bike and the town's roadside above them.

#include <string>

#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "engine/engine.h"
#include "riding/autopilot.h"
#include "riding/lane_pilot.h"
#include "riding/pad_keyboard.h"
#include "riding/speedo.h"
#include "run/panel_reveal.h"
#include "run/scenes.h"
#include "scenes/game_setup.h"
#include "scenes/ride_panels.h"
#include "scenes/ride_pieces.h"
#include "scenes/ride_teaching.h"
#include "scenes/rider_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenery_dressing.h"
#include "scenes/scenes.h"
#include "scenes/traffic_templates.h"
#include "scenes/ui_builder.h"
#include "services/leaderboard.h"
#include "services/mob_ads_simple.h"
#include "traffic/fp_game_statistic.h"
#include "traffic/keyboard.h"
#include "traffic/road_up_down.h"
#include "traffic/traffic_generator.h"

namespace bp {

namespace {

using namespace build;

const Color kSky = Color::Rgb(0x7EC8F2);
// The view: the roadside's foot at the top, the near pavement at the bottom, where the HUD's
// dial and buttons stay clear of the nearest lane.
constexpr float kHalfHeight = 16.5f;  // world units from the view's centre to its top
constexpr float kCameraY = -6.5f;     // from y -23 to 10
constexpr int kTownChapter = 2;       // traffic belongs in town
constexpr int32_t kRoadsideLift = 17;  // the roadside stands behind the far kerb
constexpr float kRoadBottom = -23.6f;  // the road tile's bottom edge (its top is the far kerb)
constexpr float kHudX = -162;          // between the pads, as in the level ride
constexpr float kGaugeSize = 190;
// Beside the score rather than under it, where it would stand over the far lanes' cars.
const Vec2 kGaugePos{kHudX + 260 + 30 + kGaugeSize / 2, -20 - kGaugeSize / 2};

// Writes the run's score and the best one on a label when either changes: on the HUD while
// riding, and on the game-over panel once the run has ended.
class ScoreSummary final : public Component {
  public:
    Text* txt = nullptr;
    bool withScore = false;  // "Score: N" above "Best: M"; otherwise "Best: M" alone
    // Shown when the run's score beats the best it started with (kept once the run ends).
    GameObject* newBest = nullptr;

    void Start() override {
        fps_ = engine().FindComponentWithTag<FPGameStatistic>("GameStatistic");
        loc_ = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
        sv_ = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    }
    void Update() override {
        if (!txt) return;
        // The HUD's best line ignores the score, so riding builds no text.
        const int32_t score = fps_ && (withScore || newBest) ? fps_->Rounded() : 0;
        const int32_t best = sv_ ? sv_->sv.bestScore : 0;
        if (score == score_ && best == best_) return;
        score_ = score;
        best_ = best;
        const std::string bestLine = Word("BEST") + ": " + std::to_string(best);
        txt->SetText(withScore ? Word("SCORE") + ": " + std::to_string(score) + "\r\n" + bestLine : bestLine);
        if (newBest) newBest->SetActive(fps_ && fps_->NewBest());
    }

  private:
    std::string Word(const char* key) const { return loc_ ? loc_->GetLocalizedValue(key) : key; }
    FPGameStatistic* fps_ = nullptr;
    LocalizationManager* loc_ = nullptr;
    SaveSystem* sv_ = nullptr;
    int32_t score_ = -1, best_ = -1;
};

Button& LaneButton(Engine& e, GameObject& hud, const char* name, const char* tag, const char* icon,
                   float anchorY, std::function<void()> f) {
    const Anchor a{{0, anchorY}, {0, anchorY}, {0, 0}};
    // Sized by the lane changer's start: 0.2 of the screen height tall, 1.5 times as wide.
    Button& b = MakeButton(e, hud, name, "", a, {30, 30}, {324, 216}, std::move(f), false);
    b.gameObject().SetTag(tag);
    MakeImage(e, b.gameObject(), std::string(name) + "Icon", std::string("ui/icon_") + icon + ".svg", kCenter,
              {0, 0}, {150, 150})
        .GetComponent<Image>()
        ->raycastTarget = false;
    return b;
}

void BuildHud(Engine& e, GameObject& hud, Scenes& sc, FPGameStatistic& fps, RoadUpDown& rud) {
    Text& score = OutlinedText(e, hud, "ScoreLabel", 80, kTop, {kHudX, -20}, {520, 100});
    fps.ScoreText = &score;
    Text& best = OutlinedText(e, hud, "BestLabel", 40, kTop, {kHudX, -122}, {520, 52});  // 13 px on a phone
    best.color = Color::Rgb(0xFFD23F);
    best.gameObject().AddComponent<ScoreSummary>().txt = &best;

    // Stacked in the free corner under the brake pad (which starts at 0.58 of the height).
    rud.down = &LaneButton(e, hud, "DownButton", "DownButton", "down", 0, [&rud] { rud.Down(); });
    rud.up = &LaneButton(e, hud, "UpButton", "UpButton", "up", 0.23f, [&rud] { rud.Up(); });

    // Low on the near pavement, clear of the nearest lane and its warning at every shape.
    MakeIconButton(e, hud, "PauseButton", "pause", kBottomRight, {-40, 20}, 136, [&sc] { sc.Pause(); });
    LocalizeButton(MakeButton(e, hud, "FinishButton", "", kBottomRight, {-200, 20}, kSecondaryButtonSize,
                              [&fps] { fps.Finish(); }, false))
        .key = "FINISH";
}

// Tagged "GameOver"; built showing, as the bike body finds and hides it when it starts.
void BuildGameOverPanel(Engine& e, GameObject& canvas, Scenes& sc, FPGameStatistic& fps) {
    const Modal m = MakeSideModal(e, canvas, "GameOverPanel", {860, 540});
    m.root->SetTag("GameOver");
    m.root->AddComponent<PanelReveal>();  // the frozen crash is seen first
    OutlinedLabel(e, *m.content, "GameOverTitle", 64, kCenter, {0, m.headerY}, {800, 90}).key = "GAME OVER";
    Text& result = OutlinedText(e, *m.content, "ResultText", 52, kCenter, {0, 75}, {780, 150});
    auto& summary = result.gameObject().AddComponent<ScoreSummary>();
    summary.txt = &result;
    summary.withScore = true;
    LocalizedText& hint = OutlinedLabel(e, *m.content, "NewBestText", 40, kCenter, {0, -32}, {800, 56});
    hint.key = "NEW BEST HINT";
    hint.gameObject().GetComponent<Text>()->color = Color::Rgb(0xFFD23F);
    summary.newBest = &hint.gameObject();
    LocalizeButton(MakeButton(e, *m.content, "GameOverRetryButton", "", kCenter, {160, -140}, kSecondaryButtonSize,
                              [&sc] { sc.FPRetry(); }))
        .key = "RETRY";
    // The run is over and its best already kept: this one only leads back to the menu.
    LocalizeButton(SecondaryButton(e, *m.content, "GameOverFinishButton", {-160, -140}, [&fps] { fps.Finish(); }))
        .key = "MENU";
}

}  // namespace

void BuildFreePlayScene(Engine& e) {
    MakeCamera(e, kHalfHeight, kSky, {0, kCameraY, 0});
    DressFreePlayScenery(e, kTownChapter, kRoadsideLift, "traffic/road4.svg", kRoadBottom);

    GameObject& hud = MakeCanvas(e, "HudCanvas");
    GameObject& panels = MakeCanvas(e, "PanelCanvas", 20);

    // The controls first: their start clones the bike and rider that the rest look up.
    GameObject& controls = e.CreateObject("Scenes");
    auto& sc = controls.AddComponent<Scenes>();
    sc.bike = traffic_templates::FreePlayBikes();
    sc.rider = RiderTemplates();
    sc.ads = &e.CreateObject("MobAdsSimple").AddComponent<MobAdsSimple>();
    controls.AddComponent<Keyboard>().sc = &sc;
    controls.AddComponent<PadKeyboard>();

    GameObject& lanes = e.CreateObject("BikeCNTRL");
    lanes.SetTag("BikeCNTRL");
    auto& rud = lanes.AddComponent<RoadUpDown>();

    GameObject& traffic = e.CreateObject("TG");
    traffic.SetTag("TG");
    auto& tg = traffic.AddComponent<TrafficGenerator>();
    tg.CarsRight = traffic_templates::CarsRight();
    tg.CarsLeft = traffic_templates::CarsLeft();

    // Tagged as the ride's statistics, so a collected bonus finds them.
    GameObject& statsObj = e.CreateObject("FPGameStatistic");
    statsObj.SetTag("GameStatistic");
    auto& fps = statsObj.AddComponent<FPGameStatistic>();

    MakeRidePads(e, &hud);
    MakeSpeedometer(e, hud, {215, 10}, 260);  // its number 12 px at least on a phone, as in the level ride
    MakeBalanceGauge(e, hud, kTop, kGaugePos, kGaugeSize);
    BuildHud(e, hud, sc, fps, rud);
    MakeRideLessons(e, hud, kHudX, true);
    sc.pausePanel = &MakePausePanel(e, panels, [&sc] { sc.Pause(); }, {"PauseRetryButton", "RETRY", [&sc] { sc.FPRetry(); }},
                                    {"PauseFinishButton", "FINISH", [&fps] { fps.Finish(); }}, "FP KEYS HINT",
                                    "FP TOUCH HINT");
    BuildGameOverPanel(e, panels, sc, fps);
    HideHudUnderPanels(controls, {e.Find("PauseButton"), e.Find("FinishButton")},
                       {sc.pausePanel, e.Find("GameOverPanel")});
    AddSceneServices(e, nullptr, nullptr);
    e.CreateObject("LastRide").AddComponent<LastRide>().freePlay = true;

    if (e.config().HasFlag("autopilot")) {
        EnableAutopilot(e, Autopilot::Mode::Score);
        e.CreateObject("LanePilot").AddComponent<LanePilot>();
    }
}

}  // namespace bp
