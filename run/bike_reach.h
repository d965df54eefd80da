#pragma once

#include "engine/math.h"
#include "engine/ui.h"

namespace bp {
class Engine;
class GameObject;
}  // namespace bp
class FWPref;

// Where on screen the bike and its rider may be at any pitch short of a crash: nose up about
// the rear axle, nose down about the front one, in whatever lane the bike has moved to. For
// the HUD's pieces that must never cover the bike.
class BikeReach {
  public:
    // Degrees the bike turns before it crashes, with a margin.
    static constexpr int kMostNoseUp = 100, kMostNoseDown = 90;

    // The reach now in screen pixels; false (and *out untouched) while there is no bike.
    bool ScreenZone(bp::Engine& e, bp::Rect* out);

  private:
    bool Measure(bp::Engine& e);
    FWPref* wheel_ = nullptr;
    bp::GameObject* root_ = nullptr;
    bp::Vec2 rootAtRest_;
    bp::Vec2 lo_, hi_;  // world units, with the bike where it started
};
