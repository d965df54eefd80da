#include "scenes/bike_templates.h"

#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/motor_sound.h"
#include "riding/rw.h"
#include "riding/swing_damper.h"
#include "riding/wheel_pos_colider.h"
#include "scenes/rider_templates.h"

namespace bp {

namespace {

constexpr float k = kArtPixelsPerUnit;
namespace rg = rider_geometry;

// Where the foot goes at a standstill: on the ground, this far ahead of the peg (px).
constexpr float kFootDownAheadPx = 130;
// The front ground probe is this much wider than the tyre (units): it meets the road first.
constexpr float kProbeMargin = 0.02f;
// How far the front end's crash outline reaches past the front tyre (units), and the wedge's
// width behind its tip (degrees).
constexpr float kNoseReach = 0.15f;
constexpr float kNoseWedge = 20;

// Drawing orders: wheels behind the body, the fender over the front wheel, the rider on top.
constexpr int kWheelOrder = 5;
constexpr int kBodyOrder = 10;
constexpr int kFenderOrder = 11;

// Points of the body picture in the body's frame: origin on the rear axle, x forward, y up.
struct BodyFrame {
    Vec2 axle;
    Vec2 operator()(Vec2 px) const { return {(px.x - axle.x) / k, (axle.y - px.y) / k}; }
};

GameObject& Child(Engine& e, GameObject& parent, const char* name, Vec2 at, const char* tag = "") {
    GameObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    o.SetTag(tag);
    return o;
}

SpriteRenderer& Art(GameObject& o, const char* sprite, Vec2 sizePx, Vec2 pivot, int order) {
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = sprite;
    s.size = sizePx / k;
    s.pivot = pivot;
    s.order = order;
    return s;
}

template <class C>
C& Shape(GameObject& o, float friction) {
    auto& c = o.AddComponent<C>();
    c.groupIndex = kBikeCollisionGroup;
    c.friction = friction;
    return c;
}

Rigidbody2D& Body(GameObject& o, float mass, RigidbodyConstraints2D initial) {
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.mass = mass;
    rb.neverSleep = true;  // pinned and still between presses, it must still feel them
    rb.SetInitialConstraints(initial);
    return rb;
}

// A wedge from the front axle out past the tyre (radius `tyre`), aimed so that turning the body
// nose down about the axle by `noseOver` degrees brings its tip, and nothing else, to the road.
std::array<Vec2, 3> NoseOutline(float tyre, float noseOver) {
    const float tip = tyre + kNoseReach;
    const float aim = noseOver - 90 + std::acos(tyre / tip) * kRadToDeg;
    return {Vec2{0, 0}, Rotate({tip, 0}, aim), Rotate({tyre, 0}, aim + kNoseWedge)};
}

// A wheel: a body of its own hinged at its centre to the bike body, and its spinning picture.
GameObject& Wheel(Engine& e, GameObject& root, const char* name, const char* tag, Vec2 at,
                  float radius, const BikeDef& d, const char* sprite, const char* animTag,
                  Rigidbody2D& bikeBody, RigidbodyConstraints2D initial) {
    GameObject& w = Child(e, root, name, at, tag);
    Body(w, d.wheelMass, initial);
    Shape<CircleCollider2D>(w, d.tyreFriction).radius = radius;
    w.AddComponent<HingeJoint2D>().SetConnectedBody(&bikeBody);
    GameObject& pic = Child(e, w, animTag, {}, animTag);
    Art(pic, sprite, {2 * radius * k, 2 * radius * k}, {0.5f, 0.5f}, kWheelOrder);
    return w;
}

}  // namespace

GameObject& BuildBike(Engine& e, const BikeDef& d, BikeUse use) {
    const bool ride = use == BikeUse::Ride;
    const BodyFrame local{d.rearAxlePx};
    const float rearR = d.rearRadiusPx / k, frontR = d.frontRadiusPx / k;
    // The root sits over the middle of the wheelbase, kBikeOriginAboveGround above the ground.
    const float midX = (d.rearAxlePx.x + d.frontAxlePx.x) / 2;
    auto inRoot = [&](Vec2 px) {
        return Vec2{(px.x - midX) / k, (d.groundYPx - px.y) / k - kBikeOriginAboveGround};
    };

    GameObject& root = e.CreateObject(std::string(ride ? "Bike " : "Shown bike ") + d.name);
    root.SetTag("bikeExist");

    // ---- the body, turning about whichever wheel the drive pins
    GameObject& body = Child(e, root, "Body", inRoot(d.rearAxlePx));
    const Vec2 hip = local(d.seatPx) + Vec2{0, rg::kHipAboveSeat};
    Art(Child(e, body, "BodyArt", {}), d.bodySprite, d.bodyPx,
        {d.rearAxlePx.x / d.bodyPx.x, 1 - d.rearAxlePx.y / d.bodyPx.y}, kBodyOrder);
    GameObject& assPos = Child(e, body, "AssPos", hip, "assPos");
    GameObject& handPos = Child(e, body, "HandPos", local(d.handPx), "handPos");
    // The foot anchors hold the ankle: the boot's sole is below it.
    GameObject& bootPos =
        Child(e, body, "BootPos", local(d.pegPx) + Vec2{0, rg::kAnkleAboveSole}, "bootPos");
    GameObject& wing = Child(e, body, "Wing", local(d.frontAxlePx), "Wing");
    Art(wing, d.fenderSprite, d.fenderPx, {0.5f, 0.5f}, kFenderOrder);

    if (!ride) {
        // A parked bike: the same pictures and anchors, nothing that moves or sounds.
        for (const auto& [name, at, radius, sprite, anim] :
             {std::tuple{"FrontWheel", d.frontAxlePx, frontR, d.frontWheelSprite, "FWAnim"},
              std::tuple{"RearWheel", d.rearAxlePx, rearR, d.rearWheelSprite, "RWAnim"}}) {
            GameObject& w = Child(e, root, name, inRoot(at));
            Art(Child(e, w, anim, {}, anim), sprite, {2 * radius * k, 2 * radius * k},
                {0.5f, 0.5f}, kWheelOrder);
        }
        return root;
    }

    Rigidbody2D& bodyRb = Body(body, d.bodyMass, RigidbodyConstraints2D::None);
    bodyRb.angularDamping = d.bodyAngularDamping;
    bodyRb.linearDamping = d.swingDamping;
    bodyRb.autoCenterOfMass = false;
    bodyRb.centerOfMass = d.bodyCentreOfMass;
    auto& hull = Shape<PolygonCollider2D>(body, d.tyreFriction);
    for (Vec2 p : d.hullPx) hull.points.push_back(local(p));
    // The seated rider's outline belongs to the body too: a loop-over ends when the rider's
    // back or helmet reaches the road, not when the helmet is under it.
    auto& riderHull = Shape<PolygonCollider2D>(body, d.tyreFriction);
    riderHull.density = 0;  // the rider's mass is the rider's own body
    for (Vec2 p : rg::Outline()) riderHull.points.push_back(hip + p);
    // Up on its nose the bike is past saving: the front end reaches just past the front tyre,
    // so a nose-over crashes short of vertical as a loop-over does at the tail.
    auto& nose = Shape<PolygonCollider2D>(body, d.tyreFriction);
    nose.density = 0;
    for (Vec2 p : NoseOutline(frontR, d.noseOverAngle)) nose.points.push_back(local(d.frontAxlePx) + p);
    auto& seatHinge = body.AddComponent<HingeJoint2D>();
    seatHinge.anchor = hip;
    seatHinge.useLimits = true;
    seatHinge.lowerAngle = -d.riderSway;
    seatHinge.upperAngle = d.riderSway;
    seatHinge.useMotor = true;  // a stiff seat: the rider leans only under a real jolt
    seatHinge.motorSpeed = 0;
    seatHinge.maxMotorTorque = rg::kSeatGrip;
    auto& moto = body.AddComponent<MotoBody>();
    moto.joint = &seatHinge;
    moto.assPos = &assPos;
    moto.handPos = &handPos;
    moto.bootPos = &bootPos;
    moto.groundPos =
        &Child(e, body, "GroundPos",
               local({d.pegPx.x + kFootDownAheadPx, d.groundYPx}) + Vec2{0, rg::kAnkleAboveSole});
    moto.FwCenter = &Child(e, body, "FwCenter", local(d.frontAxlePx));

    // ---- the wheels: rear pinned and front free at first (the wheelie pivot)
    GameObject& front =
        Wheel(e, root, "FrontWheel", "FW", inRoot(d.frontAxlePx), frontR, d, d.frontWheelSprite,
              "FWAnim", bodyRb, RigidbodyConstraints2D::FreezeRotation);
    front.GetComponent<Rigidbody2D>()->linearDamping = d.swingDamping;
    auto& damper = body.AddComponent<SwingDamper>();
    damper.frontWheel = front.GetComponent<Rigidbody2D>();
    damper.noseDown = d.stoppieDamping;
    damper.low = d.swingDamping;
    damper.high = d.balanceDamping;
    damper.from = d.balanceFrom;
    damper.to = d.balanceTo;
    GameObject& probe = Child(e, front, "FWPos", {}, "FWPos");
    // A hair wider than the tyre: the probe meets the road first and leaves it last.
    Shape<CircleCollider2D>(probe, d.tyreFriction).radius = frontR + kProbeMargin;
    probe.AddComponent<WheelPosColider>();
    GameObject& rear =
        Wheel(e, root, "RearWheel", "", inRoot(d.rearAxlePx), rearR, d, d.rearWheelSprite, "RWAnim",
              bodyRb, RigidbodyConstraints2D::FreezePosition);
    auto& rearContact = rear.AddComponent<RW>();

    auto& fw = front.AddComponent<FWPref>();
    fw.motoBody = &body;
    fw.rw = &rear;
    fw.FW = &front;
    fw.RW = &rearContact;

    // ---- the engine sound
    GameObject& engineSound = Child(e, root, "Engine", {});
    auto& src = engineSound.AddComponent<AudioSource>();
    src.clip = e.audio().LoadClip(e.AssetPath("Sounds/Engine.wav"), e.log());
    src.loop = true;
    src.playOnAwake = true;
    auto& motor = engineSound.AddComponent<motorSound>();
    motor.start = d.motorStart;
    motor.coef = d.motorCoef;
    return root;
}

namespace {

std::vector<PrefabRef> MakeBikeTemplates(BikeUse use) {
    std::vector<PrefabRef> list;
    for (const BikeDef& d : BikeDefs())
        list.push_back(MakePrefab(std::string(use == BikeUse::Ride ? "Bike " : "Shown bike ") + d.name,
                                  [&d, use](Engine& e) -> GameObject& { return BuildBike(e, d, use); }));
    return list;
}

}  // namespace

std::vector<PrefabRef> BikeTemplates() {
    static const std::vector<PrefabRef> templates = MakeBikeTemplates(BikeUse::Ride);
    return templates;
}

std::vector<PrefabRef> ShownBikeTemplates() {
    static const std::vector<PrefabRef> templates = MakeBikeTemplates(BikeUse::Show);
    return templates;
}

// The pictures' points come from assets/bikes/geometry.json (a test keeps them in step); the
// masses and the centre of mass are tuned so that full throttle lifts the front in about a
// second and a throttle a little above 35 holds the balance point.
const std::vector<BikeDef>& BikeDefs() {
    static const std::vector<BikeDef> defs = {
        {
            .name = "THUNDER 1000",
            .bodySprite = "bikes/bike0_body.svg",
            .bodyPx = {650, 330},
            .rearWheelSprite = "bikes/bike0_wheel.svg",
            .rearRadiusPx = 128,
            .frontWheelSprite = "bikes/bike0_wheel.svg",
            .frontRadiusPx = 128,
            .fenderSprite = "bikes/bike0_fender.svg",
            .fenderPx = {304, 304},
            .rearAxlePx = {20, 310},
            .frontAxlePx = {615, 310},
            .seatPx = {285, 105},
            .handPx = {418, 72},
            .pegPx = {282, 240},
            .groundYPx = 438,
            .hullPx = {{20, 74},
                       {34, 66},
                       {538, 16},
                       {586, 28},
                       {638, 134},
                       {478, 292},
                       {342, 294},
                       {282, 268}},
            .bodyCentreOfMass = {2.4f, 1.3f},
            .swingDamping = 7,
            .stoppieDamping = 7.5f,
        },
        {
            .name = "SAMURAI 1000 TOUR",
            .bodySprite = "bikes/bike1_body.svg",
            .bodyPx = {740, 406},
            .rearWheelSprite = "bikes/bike1_wheel.svg",
            .rearRadiusPx = 132,
            .frontWheelSprite = "bikes/bike1_wheel.svg",
            .frontRadiusPx = 132,
            .fenderSprite = "bikes/bike1_fender.svg",
            .fenderPx = {312, 312},
            .rearAxlePx = {80, 374},
            .frontAxlePx = {720, 374},
            .seatPx = {355, 154},
            .handPx = {480, 124},
            .pegPx = {370, 300},
            .groundYPx = 506,
            .hullPx = {{8, 80},
                       {174, 80},
                       {684, 112},
                       {712, 174},
                       {586, 334},
                       {342, 338},
                       {40, 314},
                       {8, 282}},
            .bodyCentreOfMass = {2.6f, 1.3f},
            .swingDamping = 6,
            .stoppieDamping = 7.5f,
        },
        {
            .name = "CLASSIC 600",
            .bodySprite = "bikes/bike2_body.svg",
            .bodyPx = {797, 332},
            .rearWheelSprite = "bikes/bike2_wheel.svg",
            .rearRadiusPx = 130,
            .frontWheelSprite = "bikes/bike2_wheel.svg",
            .frontRadiusPx = 130,
            .fenderSprite = "bikes/bike2_fender.svg",
            .fenderPx = {308, 308},
            .rearAxlePx = {172, 306},
            .frontAxlePx = {772, 306},
            .seatPx = {434, 84},
            .handPx = {560, 44},
            .pegPx = {454, 230},
            .groundYPx = 436,
            .hullPx =
                {{282, 76}, {558, 20}, {734, 48}, {734, 100}, {624, 266}, {434, 270}, {290, 120}},
            .bodyCentreOfMass = {2.5f, 1.3f},
            .swingDamping = 5,
            .stoppieDamping = 6.5f,
        },
        {
            .name = "DIRT 400",
            .bodySprite = "bikes/bike3_body.svg",
            .bodyPx = {770, 370},
            .rearWheelSprite = "bikes/bike3_wheel.svg",
            .rearRadiusPx = 136,
            .frontWheelSprite = "bikes/bike3_wheel_front.svg",
            .frontRadiusPx = 145,
            .fenderSprite = "bikes/bike3_fender.svg",
            .fenderPx = {394, 394},
            .rearAxlePx = {130, 350},
            .frontAxlePx = {750, 341},
            .seatPx = {392, 88},
            .handPx = {530, 28},
            .pegPx = {400, 244},
            .groundYPx = 486,
            .hullPx = {{6, 88}, {674, 50}, {550, 284}, {392, 282}, {10, 100}},
            .bodyCentreOfMass = {2.6f, 1.3f},
            .swingDamping = 5,
            .balanceDamping = 13,
            .balanceFrom = 55,
            .balanceTo = 70,
            .stoppieDamping = 6.5f,
        },
        {
            .name = "HELL'S CRUISER",
            .bodySprite = "bikes/bike4_body.svg",
            .bodyPx = {842, 350},
            .rearWheelSprite = "bikes/bike4_wheel.svg",
            .rearRadiusPx = 128,
            .frontWheelSprite = "bikes/bike4_wheel_front.svg",
            .frontRadiusPx = 140,
            .fenderSprite = "bikes/bike4_fender.svg",
            .fenderPx = {328, 328},
            .rearAxlePx = {160, 330},
            .frontAxlePx = {820, 318},
            .seatPx = {410, 146},
            .handPx = {548, 60},
            .pegPx = {512, 260},
            .groundYPx = 458,
            .hullPx =
                {{336, 130}, {540, 72}, {732, 80}, {732, 126}, {590, 290}, {406, 270}, {350, 162}},
            .bodyCentreOfMass = {2.7f, 1.3f},
            .swingDamping = 7,
            .stoppieDamping = 7.5f,
        },
        {
            .name = "SPEEDSTER 750",
            .bodySprite = "bikes/bike5_body.svg",
            .bodyPx = {620, 315},
            .rearWheelSprite = "bikes/bike5_wheel.svg",
            .rearRadiusPx = 125,
            .frontWheelSprite = "bikes/bike5_wheel.svg",
            .frontRadiusPx = 125,
            .fenderSprite = "bikes/bike5_fender.svg",
            .fenderPx = {298, 298},
            .rearAxlePx = {20, 290},
            .frontAxlePx = {600, 290},
            .seatPx = {270, 90},
            .handPx = {408, 44},
            .pegPx = {270, 220},
            .groundYPx = 415,
            .hullPx = {{48, 74}, {54, 62}, {548, 32}, {560, 84}, {432, 280}, {306, 282}},
            .bodyCentreOfMass = {2.3f, 1.3f},
            .swingDamping = 7,
            .stoppieDamping = 7.5f,
        },
    };
    return defs;
}

}  // namespace bp
