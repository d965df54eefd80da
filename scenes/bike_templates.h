#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/prefab.h"

namespace bp {

class Engine;
class GameObject;

// Every bike and rider collider is in this group: the bike's own parts never collide with each
// other or with the rider, only with the world (the road).
inline constexpr int16_t kBikeCollisionGroup = -1;
// Art is drawn at 100 SVG pixels to one world unit, y down in the pictures.
inline constexpr float kArtPixelsPerUnit = 100;
// The template's origin lies this far above the ground under the wheels: the ride clones a
// bike at y = -15 onto a road whose top is at y = -16.3.
inline constexpr float kBikeOriginAboveGround = 1.3f;

// What one bike is made of. Picture points are SVG pixels of the body picture (x right, y
// down), as in assets/bikes/geometry.json; everything else is in world units.
struct BikeDef {
    const char* name = "";  // the catalogue name, for the template's name

    // ---- art
    const char* bodySprite = "";
    Vec2 bodyPx;  // body picture size, px
    const char* rearWheelSprite = "";
    float rearRadiusPx = 0;  // tyre radius, px (the picture is 2r x 2r)
    const char* frontWheelSprite = "";
    float frontRadiusPx = 0;
    const char* fenderSprite = "";
    Vec2 fenderPx;                 // fender picture size, px, centred on the front axle
    Vec2 rearAxlePx, frontAxlePx;  // wheel centres
    Vec2 seatPx;                   // top of the seat where the rider sits
    Vec2 handPx;                   // handlebar grip
    Vec2 pegPx;                    // top of the footpeg
    float groundYPx = 0;           // the ground line under both tyres
    std::vector<Vec2> hullPx;      // the body's outline for crashes (convex, at most 8)
    // Degrees nose down at which the front end's crash outline meets the road: past the
    // stoppie's balance point, short of vertical (a fast flip registers a few degrees later).
    float noseOverAngle = 75;

    // ---- physics (mass units are kilograms, forces newtons, gravity 9.81 m/s^2)
    float bodyMass = 70;                // frame, engine and tank
    float wheelMass = 10;               // each wheel
    Vec2 bodyCentreOfMass{2.4f, 1.0f};  // world units from the rear axle: x forward, y up
    float bodyAngularDamping = 0.3f;    // 1/s: takes the edge off a wobble, not off a wheelie
    // 1/s of linear damping on the body, the front wheel and the rider (SwingDamper): these only
    // swing about a pinned axle. swingDamping near the road, so the front lifts at once; growing
    // to balanceDamping between balanceFrom and balanceTo degrees nose up, so a wheelie near its
    // balance point moves at a pace a late hand can follow. A slow bike wants the firm zone
    // higher: its drive fades at top speed before a slowed lift reaches the balance point.
    float swingDamping = 6;
    float balanceDamping = 11;
    float balanceFrom = 45, balanceTo = 60;
    float stoppieDamping = 7;  // nose down, the body swinging about the front axle
    float tyreFriction = 0.9f;
    float riderSway = 6;  // degrees the rider may lean back or forward on the seat

    // ---- engine sound
    float motorStart = 0.8f;  // pitch at a standstill
    float motorCoef = 0.5f;   // pitch gained per 100 km/h
};

// The six bikes, by catalogue bike id (0 THUNDER 1000 ... 5 SPEEDSTER 750).
const std::vector<BikeDef>& BikeDefs();

// What a bike is built for: the ride, or standing still in the garage and the shop.
enum class BikeUse { Ride, Show };

// Builds one bike (not woken; Instantiate wakes it). The root is tagged "bikeExist"; its parts:
//   "Body"        MotoBody, Rigidbody2D, hull, rider-silhouette and front-end colliders, the rider's
//                 HingeJoint2D; anchors "AssPos" ("assPos"), "HandPos" ("handPos"),
//                 "BootPos" ("bootPos"), "GroundPos", "FwCenter"; the fender "Wing" ("Wing")
//   "FrontWheel"  tag "FW": FWPref, Rigidbody2D, CircleCollider2D, hinge to the body;
//                 children "FWAnim" ("FWAnim", the picture) and "FWPos" ("FWPos": the ground
//                 probe's collider with WheelPosColider)
//   "RearWheel"   RW, Rigidbody2D, CircleCollider2D, hinge to the body; child "RWAnim"
//   "Engine"      AudioSource (Sounds/Engine.wav, looping, playing on wake) and motorSound
// A bike built for show has the same pictures and tagged anchors ("bikeExist", "assPos",
// "handPos", "bootPos", "Wing", "FWAnim", "RWAnim") and nothing else: no bodies, colliders,
// drive, contacts or engine sound.
GameObject& BuildBike(Engine& e, const BikeDef& def, BikeUse use = BikeUse::Ride);

// One template per catalogue bike, by id; made once, shared by every scene.
std::vector<PrefabRef> BikeTemplates();
// The same bikes built for show.
std::vector<PrefabRef> ShownBikeTemplates();

}  // namespace bp
