// The garage (build index 4, "Garage"): the chosen bike on a turntable with the rider in the
// chosen suit seated on it, the bike's name, power and top speed, and the steps through the
// owned bikes and suits. Every step is saved at once, so leaving needs no save.

#include "localization/localized_text.h"
#include "menus/garage_canvas.h"
#include "engine/engine.h"
#include "scenes/bike_templates.h"
#include "scenes/figure_table.h"
#include "scenes/rider_templates.h"
#include "scenes/scene_services.h"
#include "scenes/scenes.h"
#include "scenes/showroom.h"

namespace bp {

namespace {

using namespace build;

const Color kName = Color::Rgb(0xFFD23F);

constexpr float kGroundY = GarageCanvas::kBikeAt.y - kBikeOriginAboveGround;
constexpr float kCameraY = -3.5f;
// The bike shown before the garage starts: the first-start choice.
constexpr int kPlaceholderBike = 3;
constexpr int kPlaceholderSuit = 0;

// A row of the panel: previous, a caption, next.
void StepRow(Engine& e, GameObject& panel, const std::string& name, float y,
             LocalizedText*& caption, std::function<void()> prev, std::function<void()> next) {
    MakeIconButton(e, panel, "Prev" + name + "Button", "prev", kCenter, {-256, y}, kMinControl,
                   std::move(prev));
    MakeIconButton(e, panel, "Next" + name + "Button", "next", kCenter, {256, y}, kMinControl,
                   std::move(next));
    GameObject& plate =
        MakeImage(e, panel, name + "Plate", "ui/btn_secondary.svg", kCenter, {0, y}, {340, 100});
    plate.GetComponent<Image>()->raycastTarget = false;
    caption = &KeyLabel(e, plate, name + "Caption", 40, kStretch, {0, 4}, {-20, 0});
    Text& t = *caption->gameObject().GetComponent<Text>();
    t.outline = 2;
    t.outlineColor = {0, 0, 0, 0.35f};
}

}  // namespace

void BuildGarageScene(Engine& e) {
    Showroom room = MakeShowroom(e, kGroundY, kCameraY);
    room.title->key = "GARAGE";
    AddSceneServices(e, nullptr, nullptr);

    GameObject& garageObj = e.CreateObject("GarageCanvas");
    auto& garage = garageObj.AddComponent<GarageCanvas>();
    garage.bike = ShownBikeTemplates();
    garage.rider = ShownRiderTemplates();
    garage.bikeExist = &e.Instantiate(garage.bike[kPlaceholderBike], GarageCanvas::kBikeAt);
    garage.riderExist = &e.Instantiate(garage.rider[kPlaceholderSuit], GarageCanvas::kRiderAt);

    GameObject& panel = ShowroomPanel(e, *room.canvas);
    Text& name = MakeText(e, panel, "BikeName", "", 60, kCenter, {0, 280}, {660, 100});
    name.color = kName;
    name.outline = 4;
    name.outlineColor = kShowroomInk;
    garage.bikeName = &name;

    // Captions right-aligned, figures left-aligned, row for row at one size.
    FigureTable& rows = MakeFigureTable(e, panel, "FigureCaptions", "BikeFigures", 46);
    rows.firstRow = {110, 160};
    rows.rowHeight = 62;
    rows.captionWidth = 440;
    rows.figureWidth = 180;
    rows.captions->color = kShowroomCaption;
    rows.captions->gameObject().AddComponent<LocalizedText>().key = "GARAGE TABLE";
    rows.figures->outline = 3;
    rows.figures->outlineColor = kShowroomInk;
    garage.power = rows.figures;

    LocalizedText* bikeRow = nullptr;
    LocalizedText* suitRow = nullptr;
    StepRow(
        e, panel, "Bike", -60, bikeRow, [&garage] { garage.PrevBike(); },
        [&garage] { garage.NextBike(); });
    StepRow(
        e, panel, "Suit", -220, suitRow, [&garage] { garage.PrevSuit(); },
        [&garage] { garage.NextSuit(); });
    bikeRow->key = "BIKE";
    suitRow->key = "RIDER SUIT";
}

}  // namespace bp
