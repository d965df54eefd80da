#pragma once

#include <array>
#include <vector>

#include "engine/math.h"
#include "engine/prefab.h"

namespace bp {

class Engine;
class GameObject;

// The rider's measurements, shared by every suit (assets/riders/geometry.json), in world units
// at 100 picture pixels to the unit. The rider's origin is the hip.
namespace rider_geometry {
inline constexpr float kMass = 25;                // kg, on the bike's seat hinge
inline constexpr Vec2 kCentreOfMass{0.3f, 0.7f};  // from the hip: the torso leans forward
inline constexpr Vec2 kShoulder{0.42f, 0.78f};    // from the hip, torso picture (78,92) - (36,170)
inline constexpr float kUpperArm = 0.60f;
inline constexpr float kForearm = 0.60f;
inline constexpr float kThigh = 0.85f;
inline constexpr float kShin = 0.80f;            // knee to ankle
inline constexpr float kAnkleAboveSole = 0.20f;  // the boot's sole lies beyond the ankle
// The hip sits this far above the top of the seat: the seat of the trousers rests on it.
inline constexpr float kHipAboveSeat = 0.28f;
// The seat's grip on the rider (hinge friction, N m): about the rider's own weight moment, so
// the rider leans only under a hard jolt and rests at the hinge's limit.
inline constexpr float kSeatGrip = 180;
// The seated rider's outline, from the hip (torso picture points, converted).
std::array<Vec2, 8> Outline();
}  // namespace rider_geometry

// The art of one suit.
struct RiderDef {
    const char* suit = "";      // catalogue colour key
    const char* torso = "";     // torso and helmet, hip at picture (36,170)
    const char* upperArm = "";  // bones drawn along +x from the proximal joint
    const char* forearm = "";
    const char* thigh = "";
    const char* shin = "";  // shin and boot; the toe points to the picture's top
};

// The six suits, by catalogue suit id ("BLACK", "RED", "SILVER", "GREEN", "BLUE", "YELLOW").
const std::vector<RiderDef>& RiderDefs();

// Builds one rider (not woken): the root tagged "Rider" (Rigidbody2D, the IK rig), the torso,
// arm and leg pictures, and the rig's targets "Ass" (hip), "Hand" and "Boot" (ankle), tagged
// the same. Moving a target moves the hip there or bends the arm or leg to reach it.
// A rider built for show (`physics` false) has no rigid body or collider: it stays where it
// is put, posed by the rig alone.
GameObject& BuildRider(Engine& e, const RiderDef& def, bool physics = true);

// One template per catalogue suit, by id; made once, shared by every scene.
std::vector<PrefabRef> RiderTemplates();
// The same riders built for show, for the garage and the shop.
std::vector<PrefabRef> ShownRiderTemplates();

}  // namespace bp
