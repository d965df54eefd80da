#include "scenes/traffic_templates.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "riding/moto_body.h"
#include "scenes/bike_templates.h"
#include "scenes/ui_builder.h"
#include "traffic/arrow.h"
#include "traffic/bike_on_road.h"
#include "traffic/danger.h"
#include "traffic/road_up_down.h"
#include "traffic/traffic_generator.h"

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

// Keeps a warning at the view's right edge, in the middle of its car's lane band and no taller
// than the narrowest band: the edge comes from the camera, so a wide window, which shows more
// road, moves it out too. In a lane that a pad's touch area at the right reaches, the sign
// stands just inside the pad's picture and gauge, so neither hides the other and the thumb,
// sliding up and down the pad, covers no warning. It tells its arrow where the car comes into
// sight: the sign's own left edge. Once the run is over (the pads went with the crash) the
// sign goes too, leaving the panel alone. It lives on the arrow's object, which stays active.
class PinAtRightEdge final : public Component {
  public:
    const GameObject* target = nullptr;  // the sign's height when the lane is unknown
    const Danger* car = nullptr;
    Arrow* arrow = nullptr;
    UiRect* sign = nullptr;
    GameObject* signCanvas = nullptr;  // hidden once the run is over
    static constexpr float kMargin = 12;        // canvas units from the edge or the pad beside it
    static constexpr float kBandShare = 0.94f;  // of the narrowest lane band's height, at most

    void Start() override {
        cam_ = engine().FindObjectOfType<Camera2D>();
        canvas_ = sign ? sign->canvas() : nullptr;
        for (const char* name : {"GasPad", "BrakePad"}) {
            const GameObject* area = engine().Find(name);
            if (!area) continue;
            Pad pad{area->GetComponent<UiRect>(), {}};
            for (const char* part : {"Look", "Gauge", "Caption"})
                if (const GameObject* o = engine().Find(std::string(name) + part)) pad.drawn.push_back(o->GetComponent<UiRect>());
            pads_.push_back(std::move(pad));
        }
    }
    void Update() override {
        if (!cam_ || !sign || !canvas_ || !target) return;
        bool riding = pads_.empty();
        for (const Pad& pad : pads_) riding = riding || (pad.area && pad.area->gameObject().activeInHierarchy());
        if (signCanvas && signCanvas->activeSelf() != riding) signCanvas->SetActive(riding);
        if (!riding) return;
        const float scale = canvas_->ScaleFactor();
        float narrowest = kLaneBands[0][0] - kLaneBands[0][1];
        for (const auto& band : kLaneBands) narrowest = std::min(narrowest, band[0] - band[1]);
        const float k = std::min(1.0f, kBandShare * narrowest * cam_->PixelsPerUnit() / (sign->sizeDelta.y * scale));
        if (sign->gameObject().localScale().x != k) sign->gameObject().SetLocalScale({k, k, 1});
        float right = 2 * cam_->WorldToScreen(cam_->gameObject().position().xy()).x;
        const float y = cam_->WorldToScreen({0, BandMiddle()}).y;
        const float half = sign->sizeDelta.y * scale * k / 2;
        const float middle = right / 2;
        for (const Pad& pad : pads_) {
            if (!pad.area || !pad.area->gameObject().activeInHierarchy()) continue;
            const Rect a = pad.area->ScreenRect();
            if (a.x + a.w / 2 < middle || y + half <= a.y || y - half >= a.y + a.h) continue;
            for (const UiRect* drawn : pad.drawn)
                if (drawn && drawn->gameObject().activeInHierarchy()) right = std::min(right, drawn->ScreenRect().x);
        }
        sign->anchoredPosition = Vec2{right, y} * (1.0f / scale) - Vec2{kMargin, 0};
        if (arrow) arrow->sightX = cam_->ScreenToWorld({sign->ScreenRect().x, y}).x;
    }

  private:
    float BandMiddle() const {
        if (!car || car->line < 0 || car->line > 3) return target->position().y;
        return (kLaneBands[car->line][0] + kLaneBands[car->line][1]) / 2;
    }
    struct Pad {
        const UiRect* area;
        std::vector<const UiRect*> drawn;  // its picture and gauge
    };
    const Camera2D* cam_ = nullptr;
    const Canvas* canvas_ = nullptr;
    std::vector<Pad> pads_;
};

// Where a sprite's picture lies in the world.
Rect WorldRect(const GameObject& o, const SpriteRenderer& s) {
    const Vec2 p = o.position().xy();
    return {p.x - s.pivot.x * s.size.x, p.y - s.pivot.y * s.size.y, s.size.x, s.size.y};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A car in a lane nearer than the bike's draws over the bike and over the cars of the bike's
// lane, and at its size it would hide them: while its picture covers the bike or anything in
// the bike's lane, it turns see-through, further when it covers a car that can hit the bike.
class SeeThroughNearer final : public Component {
  public:
    static constexpr float kOverBike = 0.45f;
    static constexpr float kOverLaneCar = 0.3f;
    static constexpr float kFadePerSecond = 4;

    void Start() override {
        danger_ = gameObject().GetComponent<Danger>();
        sprite_ = gameObject().GetComponent<SpriteRenderer>();
        frontWheel_ = engine().FindWithTag("FW");
    }
    void Update() override {
        if (!danger_ || !sprite_) return;
        const float target = Target();
        const float step = kFadePerSecond * engine().deltaTime();
        float& a = sprite_->color.a;
        a = a < target ? std::min(target, a + step) : std::max(target, a - step);
    }

  private:
    float Target() const {
        if (danger_->order <= 4 || !danger_->rud) return 1;
        const Rect mine = WorldRect(gameObject(), *sprite_);
        const int32_t lane = danger_->rud->line;
        const std::string& tag = TrafficGenerator::LaneTag(lane);
        float target = 1;
        // One pass over the scene for what rides in the bike's lane.
        for (const auto& obj : engine().objects()) {
            const GameObject& o = *obj;
            if (o.tag() != tag || o.destroyRequested() || !o.activeInHierarchy()) continue;
            const auto* s = o.GetComponent<SpriteRenderer>();
            if (!s || !o.GetComponent<Danger>() || !Overlap(mine, WorldRect(o, *s))) continue;
            if (o.name() == "Car") return kOverLaneCar;
            target = kOverBike;
        }
        if (frontWheel_ && danger_->rud->bike) {
            // The bike from behind its rear tyre to past its front one, up to a wheelie's height.
            const float front = frontWheel_->position().x + 1, rear = front - BikeLength() - 1;
            const float ground = danger_->rud->bike->position().y - kGroundBelowLane;
            if (Overlap(mine, {rear, ground, front - rear, BikeLength()})) target = std::min(target, kOverBike);
        }
        return target;
    }
    const Danger* danger_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    const GameObject* frontWheel_ = nullptr;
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
    Vec2 px;             // the art's size: its shape, not its size in the world
    float speed;         // km/h; negative: oncoming
    float length = 0;    // cars: bumper to bumper, in bike lengths
    bool bonus = false;  // a pickup rather than a car; drawn at the art's size
};

Vec2 WorldSize(const TrafficDef& d) {
    if (d.length <= 0) return d.px / kPx;
    const float w = d.length * BikeLength();
    return {w, w * d.px.y / d.px.x};
}

// The sign: a plate with the coming car's picture on its left and a warning triangle on its
// right, whose inside fills from the bottom as the car nears. Sized to stay clear of the sign
// of the next lane at every window shape.
constexpr Vec2 kSignSize{230, 120};
constexpr Vec2 kTriangleSize{108, 104};
constexpr float kTriangleX = 54;  // its centre from the plate's
constexpr float kIconX = -55, kIconMaxW = 96, kIconMaxH = 72;
// The lane band's middle from the lane's height: where the sign stands.
constexpr float kSignBelowLane = 1.5f;

void AddWarning(Engine& e, GameObject& root, GameObject& car, const TrafficDef& d) {
    GameObject& arrowObj = e.CreateObject("Arrow", &root);
    arrowObj.SetLocalPosition({0, -kSignBelowLane, 0});
    auto& arrow = arrowObj.AddComponent<Arrow>();
    arrow.car = &car;
    arrow.carHalfLength = WorldSize(d).x / 2;
    GameObject& canvas = e.CreateObject("ArrowCanvas", &arrowObj);
    canvas.AddComponent<Canvas>().sortOrder = kCanvasOrder;
    const Anchor edge{{0, 0}, {0, 0}, {1, 0.5f}};
    GameObject& group = UiObject(e, canvas, "ArrowGroup", edge, {0, 0}, kSignSize);
    auto& pin = arrowObj.AddComponent<PinAtRightEdge>();
    pin.sign = group.GetComponent<UiRect>();
    pin.signCanvas = &canvas;
    pin.target = &arrowObj;
    pin.car = car.GetComponent<Danger>();
    pin.arrow = &arrow;
    auto image = [&e](GameObject& parent, const char* name, const std::string& art, Vec2 pos,
                      Vec2 size) -> GameObject& {
        GameObject& o = MakeImage(e, parent, name, art, kCenter, pos, size);
        o.GetComponent<Image>()->raycastTarget = false;
        return o;
    };
    GameObject& frame = image(group, "ArrowFrame", "traffic/arrow_frame.svg", {0, 0}, kSignSize);
    GameObject& fill = image(frame, "ArrowFill", "traffic/arrow_fill.svg", {kTriangleX, 0}, kTriangleSize);
    auto& img = *fill.GetComponent<Image>();
    img.fillMethod = FillMethod::Vertical;
    img.fillAmount = 0;
    image(frame, "ArrowMark", "traffic/arrow_mark.svg", {kTriangleX, 0}, kTriangleSize);
    const float iconW = std::min(kIconMaxW, kIconMaxH * d.px.x / d.px.y);
    GameObject& type = image(group, "ArrowType", std::string("traffic/") + d.art + ".svg", {kIconX, 0},
                             {iconW, iconW * d.px.y / d.px.x});
    arrow.arrowG = &frame;
    arrow.arrowR = &img;
    arrow.type = &type;
}

PrefabRef Traffic(const TrafficDef& d) {
    return MakePrefab(d.name, [d](Engine& e) -> GameObject& {
        GameObject& root = e.CreateObject(d.name);
        const Vec2 size = WorldSize(d);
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
        if (!d.bonus) {
            body.AddComponent<SeeThroughNearer>();
            AddWarning(e, root, body, d);
        }
        return root;
    });
}

// Own speeds: the bike's way mostly slower than a riding bike (it catches them up), one
// faster (it runs away unless the bike is quick); oncoming ones at their speed plus the bike's.
// Lengths as on a real street against a motorbike of about two metres.
constexpr TrafficDef kRight[] = {
    {"Hatchback", "car_hatchback", {850, 330}, 55, 2.3f},
    {"Sedan", "car_sedan", {960, 320}, 95, 2.5f},
    {"Van", "car_van", {1000, 450}, 40, 2.7f},
    {"Lorry", "car_lorry", {1500, 600}, 30, 4.2f},
};
constexpr TrafficDef kLeft[] = {
    {"Taxi", "car_taxi", {960, 330}, -50, 2.5f},
    {"Pickup", "car_pickup", {1050, 380}, -60, 2.7f},
    {"Bus", "car_bus", {1800, 620}, -40, 4.8f},
    {"SportsCar", "car_sports", {900, 270}, -90, 2.3f},
};
// Bonuses lie still on the road: the bike comes up to them at half its speed.
constexpr TrafficDef kCoin{"CoinBonus", "bonus_coin", {240, 260}, 0, 0, true};
constexpr TrafficDef kFuel{"FuelBonus", "bonus_fuel", {220, 260}, 0, 0, true};

std::vector<PrefabRef> Lane(const TrafficDef (&cars)[4], const TrafficDef& bonus) {
    std::vector<PrefabRef> out;
    for (const TrafficDef& d : cars) out.push_back(Traffic(d));
    out.push_back(Traffic(bonus));
    return out;
}

}  // namespace

float BikeLength() {
    const BikeDef& d = BikeDefs().front();
    return (d.frontAxlePx.x - d.rearAxlePx.x + d.rearRadiusPx + d.frontRadiusPx) / kPx;
}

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
    static const std::vector<PrefabRef> list = Lane(kRight, kCoin);
    return list;
}

const std::vector<PrefabRef>& CarsLeft() {
    static const std::vector<PrefabRef> list = Lane(kLeft, kFuel);
    return list;
}

}  // namespace bp::traffic_templates
