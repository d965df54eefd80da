/*
 * Builds riders from sprite parts posed by an IK rig and wraps them as prefabs, one per suit. Art
 * is measured in picture pixels with y down and converted to world units with y up. One builder
 * serves both kinds of rider: the physical one first gets a rigid body and an inertia shape, and
 * the parts, targets and rig that follow are the same for both. The prefabs' builders refer to
 * entries of the static suit table.
 */
#include "scenes/rider_templates.h"

#include <string>

#include "engine/engine.h"
#include "engine/ik_rig.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "scenes/bike_templates.h"

namespace bp {

namespace rider_geometry {

std::array<Vec2, 8> Outline() {
    // Back, seat of the trousers, belly, chest, visor, helmet top and back (picture pixels).
    constexpr Vec2 px[8] = {{8, 150},  {35, 205}, {90, 190}, {115, 105},
                            {150, 95}, {145, 25}, {100, 0},  {60, 25}};
    constexpr Vec2 hip{36, 170};
    std::array<Vec2, 8> out{};
    // Subtracting the hip and flipping y puts the outline in the rider's own frame: at 100 pixels
    // to the unit, the helmet top (100, 0) becomes (0.64, 1.7).
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {(px[i].x - hip.x) / kArtPixelsPerUnit, (hip.y - px[i].y) / kArtPixelsPerUnit};
    return out;
}

}  // namespace rider_geometry

namespace {

namespace rg = rider_geometry;

constexpr int kTorsoOrder = 12;
constexpr int kLegOrder = 13;
constexpr int kArmOrder = 14;

// A picture with its pivot on a picture point (pixels, y down).
GameObject& Part(Engine& e, GameObject& parent, const char* name, const char* sprite, Vec2 sizePx,
                 Vec2 pivotPx, int order) {
    GameObject& o = e.CreateObject(name, &parent);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = sprite;
    s.size = sizePx / kArtPixelsPerUnit;
    // The pivot is a fraction of the picture counted from its bottom edge, hence the 1 - y: the
    // torso's hip at (36, 170) in 148 x 206 gives about (0.243, 0.175).
    s.pivot = {pivotPx.x / sizePx.x, 1 - pivotPx.y / sizePx.y};
    s.order = order;
    return o;
}

GameObject& Target(Engine& e, GameObject& parent, const char* tag, Vec2 at) {
    GameObject& o = e.CreateObject(tag, &parent);
    o.SetTag(tag);
    o.SetLocalPosition(at);
    return o;
}

}  // namespace

GameObject& BuildRider(Engine& e, const RiderDef& d, bool physics) {
    GameObject& root = e.CreateObject(std::string(physics ? "Rider " : "Shown rider ") + d.suit);
    root.SetTag("Rider");
    if (physics) {
        auto& rb = root.AddComponent<Rigidbody2D>();
        rb.mass = rg::kMass;
        rb.neverSleep = true;
        rb.autoCenterOfMass = false;
        // The inertia box below is centred on this same point, so change them together.
        rb.centerOfMass = rg::kCentreOfMass;
        // A shape for the rider's turning inertia only: it touches nothing (the bike body
        // carries the rider's outline for crashes).
        auto& shape = root.AddComponent<BoxCollider2D>();
        shape.size = {0.7f, 1.7f};
        shape.angle = -28;  // the torso's forward lean
        shape.offset = rg::kCentreOfMass;
        shape.maskBits = 0;
        shape.groupIndex = kBikeCollisionGroup;
    }

    GameObject& torso = Part(e, root, "Torso", d.torso, {148, 206}, {36, 170}, kTorsoOrder);
    GameObject& thigh = Part(e, root, "Thigh", d.thigh, {150, 68}, {34, 34}, kLegOrder);
    GameObject& shin = Part(e, root, "Shin", d.shin, {134, 110}, {29, 55}, kLegOrder);
    GameObject& upperArm = Part(e, root, "UpperArm", d.upperArm, {112, 52}, {27, 26}, kArmOrder);
    GameObject& forearm = Part(e, root, "Forearm", d.forearm, {110, 52}, {23, 26}, kArmOrder);

    // A seated pose until something places the targets.
    GameObject& ass = Target(e, root, "Ass", {0, 0});
    // Within reach, so the elbow bends: the hand is about 1.08 from the shoulder and the arm is
    // 1.2 long.
    GameObject& hand = Target(e, root, "Hand", rg::kShoulder + Vec2{0.9f, -0.6f});
    // About 1.41 from the hip, short of the leg's 1.65, so the knee is bent too.
    GameObject& boot = Target(e, root, "Boot", {0.15f, -1.4f});

    auto& rig = root.AddComponent<IkRig2D>();
    rig.body = &torso;
    rig.bodyTarget = &ass;
    // Elbow below the line to the grip, knee ahead of the line to the foot.
    rig.limbs.push_back({.rootLocal = rg::kShoulder,
                         .target = &hand,
                         .upper = &upperArm,
                         .lower = &forearm,
                         .upperLength = rg::kUpperArm,
                         .lowerLength = rg::kForearm,
                         .bendSign = -1,
                         .pose = {}});
    // The hip is the rider's origin, so the leg's root is zero; bendSign is opposite to the arm's
    // because the knee bends the other way.
    rig.limbs.push_back({.rootLocal = {0, 0},
                         .target = &boot,
                         .upper = &thigh,
                         .lower = &shin,
                         .upperLength = rg::kThigh,
                         .lowerLength = rg::kShin,
                         .bendSign = 1,
                         .pose = {}});
    return root;
}

const std::vector<RiderDef>& RiderDefs() {
    // Both template lists keep this order, so a suit inserted before the end would shift the ids
    // after it.
    static const std::vector<RiderDef> defs = {
        {"BLACK", "riders/torso0.svg", "riders/upperarm0.svg", "riders/forearm0.svg",
         "riders/thigh0.svg", "riders/shin0.svg"},
        {"RED", "riders/torso1.svg", "riders/upperarm1.svg", "riders/forearm1.svg",
         "riders/thigh1.svg", "riders/shin1.svg"},
        {"SILVER", "riders/torso2.svg", "riders/upperarm2.svg", "riders/forearm2.svg",
         "riders/thigh2.svg", "riders/shin2.svg"},
        {"GREEN", "riders/torso3.svg", "riders/upperarm3.svg", "riders/forearm3.svg",
         "riders/thigh3.svg", "riders/shin3.svg"},
        {"BLUE", "riders/torso4.svg", "riders/upperarm4.svg", "riders/forearm4.svg",
         "riders/thigh4.svg", "riders/shin4.svg"},
        {"YELLOW", "riders/torso5.svg", "riders/upperarm5.svg", "riders/forearm5.svg",
         "riders/thigh5.svg", "riders/shin5.svg"},
    };
    return defs;
}

namespace {

std::vector<PrefabRef> MakeRiderTemplates(bool physics) {
    std::vector<PrefabRef> list;
    for (const RiderDef& d : RiderDefs())
        list.push_back(MakePrefab(std::string(physics ? "Rider " : "Shown rider ") + d.suit,
                                  [&d, physics](Engine& e) -> GameObject& {
                                      // `d` is held by reference, which works because the suit
                                      // table is a function static: a local table would leave the
                                      // builders dangling.
                                      return BuildRider(e, d, physics);
                                  }));
    return list;
}

}  // namespace

std::vector<PrefabRef> RiderTemplates() {
    // Made on the first call and returned by value, so a caller may reorder its own list.
    static const std::vector<PrefabRef> templates = MakeRiderTemplates(true);
    return templates;
}

std::vector<PrefabRef> ShownRiderTemplates() {
    // A list of its own, because `physics` is fixed when a builder is made.
    static const std::vector<PrefabRef> templates = MakeRiderTemplates(false);
    return templates;
}

}  // namespace bp
