#pragma once

#include <nlohmann/json.hpp>

namespace bp {
class Engine;
}

// Adds the bike's state to a run report when a bike (tag "FW") is in the scene:
//   "bike": {"name": the catalogue bike ridden, "maxSpeed": its top speed in km/h,
//            "speed": km/h, "upAngle": degrees, "onGround": front down, "rwGround": rear down,
//            "crashed": the bike body's Crash has run}
void AddRideReport(bp::Engine& e, nlohmann::ordered_json& report);
