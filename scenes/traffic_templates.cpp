#include "scenes/traffic_templates.h"

#include <string>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "riding/moto_body.h"
#include "scenes/bike_templates.h"
#include "scenes/ui_builder.h"
#include "traffic/arrow.h"
#include "traffic/bike_on_road.h"
#include "traffic/danger.h"

namespace bp::traffic_templates {

namespace {

using namespace build;

constexpr float kPx = 100;  // picture pixels per world unit
// The lane band that the lane trigger and the traffic colliders cover, from the ground line
// up: tall enough to meet a car in the lane, short enough never to reach the next lane.
constexpr float kBandHeight = 1.6f;
constexpr int kCanvasOrder = 5;  // warnings: over the ride, under the pads and panels

// Takes the rider clone along with the bike's root, so both move between lanes.
class CarryRider final : public Component {
  public:
    void Start() override {
        if (GameObject* rider = engine().FindWithTag("Rider")) rider->SetParent(&gameObject(), true);
    }
};

// Keeps a UI group at the screen point of a world object.
class FollowOnScreen final : public Component {
  public:
    const GameObject* target = nullptr;
    void Start() override {
        cam_ = engine().FindObjectOfType<Camera2D>();
        rect_ = gameObject().GetComponent<UiRect>();
        canvas_ = rect_ ? rect_->canvas() : nullptr;
    }
    void Update() override {
        if (!cam_ || !rect_ || !canvas_ || !target) return;
        const Vec2 p = cam_->WorldToScreen(target->position().xy());
        rect_->anchoredPosition = p * (1.0f / canvas_->ScaleFactor());
    }

  private:
    const Camera2D* cam_ = nullptr;
    UiRect* rect_ = nullptr;
    const Canvas* canvas_ = nullptr;
};

PrefabRef FreePlayBike(const PrefabRef& bike, const BikeDef& d) {
    return MakePrefab(bike->name + " on the road", [bike, &d](Engine& e) -> GameObject& {
        GameObject& root = e.CreateObject("BikeOnRoad");
        root.SetTag("BikeOnRoad");
        root.AddComponent<CarryRider>();
        GameObject& b = bike->build(e);
        b.SetParent(&root);

        GameObject& road = e.CreateObject("LaneRoad", &root);
        road.SetTag("BikeOnRoad");
        constexpr float kDepth = 2;
        road.SetLocalPosition({0, -kGroundBelowLane - kDepth / 2, 0});
        auto& box = road.AddComponent<BoxCollider2D>();
        box.size = {400, kDepth};
        box.friction = 0.9f;

        // The trigger rides on the body, from just behind the rear tyre to past the front one.
        GameObject* body = b.FindChild("Body");
        GameObject& trigger = e.CreateObject("LaneTrigger", body);
        const float wheelbase = (d.frontAxlePx.x - d.rearAxlePx.x) / kPx;
        const float rearR = d.rearRadiusPx / kPx;
        auto& t = trigger.AddComponent<BoxCollider2D>();
        t.isTrigger = true;
        t.size = {wheelbase + 2 * rearR, kBandHeight};
        t.offset = {wheelbase / 2, -rearR + kBandHeight / 2};
        t.density = 0;
        t.categoryBits = kLaneTriggerCategory;
        t.maskBits = kTrafficCategory;
        auto& lane = trigger.AddComponent<BikeOnRoad>();
        lane.mb = body ? body->GetComponent<MotoBody>() : nullptr;
        return root;
    });
}

// What a car or a bonus is made of.
struct TrafficDef {
    const char* name;    // template name
    const char* art;     // traffic/<art>.svg
    Vec2 px;             // picture size
    float speed;         // km/h; negative: oncoming
    bool bonus = false;  // a pickup rather than a car
};

void AddWarning(Engine& e, GameObject& root, GameObject& car, const TrafficDef& d) {
    GameObject& arrowObj = e.CreateObject("Arrow", &root);
    arrowObj.SetLocalPosition({0, 1.5f, 0});
    auto& arrow = arrowObj.AddComponent<Arrow>();
    arrow.car = &car;
    GameObject& canvas = e.CreateObject("ArrowCanvas", &arrowObj);
    canvas.AddComponent<Canvas>().sortOrder = kCanvasOrder;
    const Anchor screenPoint{{0, 0}, {0, 0}, {0.5f, 0.5f}};
    GameObject& group = UiObject(e, canvas, "ArrowGroup", screenPoint, {0, 0}, {240, 140});
    group.AddComponent<FollowOnScreen>().target = &arrowObj;
    GameObject& frame = MakeImage(e, group, "ArrowFrame", "traffic/arrow_frame.svg", kCenter, {0, 0}, {240, 140});
    frame.GetComponent<Image>()->raycastTarget = false;
    GameObject& fill = MakeImage(e, frame, "ArrowFill", "traffic/arrow_fill.svg", kStretch, {0, 0}, {0, 0});
    auto& img = *fill.GetComponent<Image>();
    img.raycastTarget = false;
    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = 0;
    const float iconW = 150, iconH = iconW * d.px.y / d.px.x;
    GameObject& type = MakeImage(e, group, "ArrowType", std::string("traffic/") + d.art + ".svg", kCenter,
                                 {-210, 0}, {iconW, iconH});
    type.GetComponent<Image>()->raycastTarget = false;
    arrow.arrowG = &frame;
    arrow.arrowR = &img;
    arrow.type = &type;
}

PrefabRef Traffic(const TrafficDef& d, bool warned) {
    return MakePrefab(d.name, [d, warned](Engine& e) -> GameObject& {
        GameObject& root = e.CreateObject(d.name);
        const Vec2 size = d.px / kPx;
        GameObject& body = MakeSprite(e, d.bonus ? "Bonus" : "Car", std::string("traffic/") + d.art + ".svg",
                                      {0, 0, 0}, size, Danger::SpriteOrder(4), &root);
        auto* sprite = body.GetComponent<SpriteRenderer>();
        sprite->pivot = {0.5f, 0};
        body.SetLocalPosition({0, -kGroundBelowLane, 0});
        auto& box = body.AddComponent<BoxCollider2D>();
        box.isTrigger = true;
        box.size = {size.x * (d.bonus ? 0.8f : 0.92f), kBandHeight};
        box.offset = {0, kBandHeight / 2};
        box.categoryBits = kTrafficCategory;
        box.maskBits = kLaneTriggerCategory;
        auto& danger = body.AddComponent<Danger>();
        danger.parent = &root;
        danger.speed = d.speed;
        if (warned) AddWarning(e, root, body, d);
        return root;
    });
}

// Own speeds: the bike's way mostly slower than a riding bike (it catches them up), one
// faster (it runs away unless the bike is quick); oncoming ones at their speed plus the bike's.
constexpr TrafficDef kRight[] = {
    {"Hatchback", "car_hatchback", {850, 330}, 55},
    {"Sedan", "car_sedan", {960, 320}, 95},
    {"Van", "car_van", {1000, 450}, 40},
    {"Lorry", "car_lorry", {1500, 600}, 30},
};
constexpr TrafficDef kLeft[] = {
    {"Taxi", "car_taxi", {960, 330}, -50},
    {"Pickup", "car_pickup", {1050, 380}, -60},
    {"Bus", "car_bus", {1800, 620}, -40},
    {"SportsCar", "car_sports", {900, 270}, -90},
};
// Bonuses lie still on the road: the bike comes up to them at half its speed.
constexpr TrafficDef kCoin{"CoinBonus", "bonus_coin", {240, 260}, 0, true};
constexpr TrafficDef kFuel{"FuelBonus", "bonus_fuel", {220, 260}, 0, true};

std::vector<PrefabRef> Lane(const TrafficDef (&cars)[4], const TrafficDef& bonus, bool warned) {
    std::vector<PrefabRef> out;
    for (const TrafficDef& d : cars) out.push_back(Traffic(d, warned));
    out.push_back(Traffic(bonus, false));
    return out;
}

}  // namespace

std::vector<PrefabRef> FreePlayBikes() {
    static const std::vector<PrefabRef> list = [] {
        std::vector<PrefabRef> out;
        const auto bikes = BikeTemplates();
        for (size_t i = 0; i < bikes.size(); ++i) out.push_back(FreePlayBike(bikes[i], BikeDefs()[i]));
        return out;
    }();
    return list;
}

const std::vector<PrefabRef>& CarsRight() {
    static const std::vector<PrefabRef> list = Lane(kRight, kCoin, false);
    return list;
}

const std::vector<PrefabRef>& CarsLeft() {
    static const std::vector<PrefabRef> list = Lane(kLeft, kFuel, true);
    return list;
}

}  // namespace bp::traffic_templates
