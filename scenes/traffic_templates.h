#pragma once

#include <vector>

#include "engine/prefab.h"

namespace bp {

// Object templates of free play.
namespace traffic_templates {

// Collision categories: a car or bonus meets the bike's lane trigger and nothing else (not the
// road, not the bike's own colliders, not the wheel probes).
inline constexpr uint16_t kLaneTriggerCategory = 0x0002;
inline constexpr uint16_t kTrafficCategory = 0x0004;

// The ground line of a lane lies this far under the lane's height: where wheels touch.
inline constexpr float kGroundBelowLane = 1.3f;

// Each lane's band on the road tile, between its painted lines: {top, bottom} in world y.
inline constexpr float kLaneBands[4][2] = {{-14.0f, -17.6f}, {-8.95f, -14.0f}, {-3.5f, -8.6f}, {0.45f, -3.5f}};

// The first catalogue bike from tyre to tyre, world units: the yardstick of the cars' sizes.
float BikeLength();

// One template per catalogue bike, by id: the bike's root in free play, tagged "BikeOnRoad"
// (the lane changer moves it), holding the bike, the road under it (tagged "BikeOnRoad": the
// bike body touching it is a crash) and, on the bike's body, the lane trigger "LaneTrigger"
// with BikeOnRoad. On start it takes the rider clone along, so both move between lanes.
std::vector<PrefabRef> FreePlayBikes();

// Cars and bonuses going the bike's way (lanes 0 and 1) and oncoming (lanes 2 and 3). Each car
// has its body "Car" (picture, collider, Danger) and an Arrow, the warning of its coming. Each
// bonus has its body "Bonus". Made once, shared by every free-play scene.
const std::vector<PrefabRef>& CarsRight();
const std::vector<PrefabRef>& CarsLeft();

}  // namespace traffic_templates
}  // namespace bp
