#pragma once

#include <functional>

#include "engine/engine.h"
#include "menus/first_ride_offer.h"

namespace bp::build {

// The main menu's first-ride choice, "FirstRidePanel" on a canvas of its own over the menu:
// "How to ride" ("HowToRideButton", opens the slides) or "Just play" ("JustPlayButton",
// does what Play does). The offer lives on "FirstRideOffer".
FirstRideOffer& MakeFirstRideOffer(Engine& e, std::function<void()> play,
                                   std::function<void()> slides);

}  // namespace bp::build
