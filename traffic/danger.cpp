/*
 * Moves a car or bonus relative to the bike and retires it at either end of the road. Start must
 * settle the lane first, because the tag, the drawing order and the request for a successor all
 * depend on it.
 */
#include "traffic/danger.h"

#include <string>

#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "riding/fw_pref.h"
#include "traffic/road_up_down.h"
#include "traffic/traffic_generator.h"

void Danger::Start() {
    bp::Engine& e = engine();
    tg = e.FindComponentWithTag<TrafficGenerator>("TG");
    rud = e.FindComponentWithTag<RoadUpDown>("BikeCNTRL");
    frontWheel = e.FindComponentWithTag<FWPref>("FW");
    sprite_ = gameObject().GetComponent<bp::SpriteRenderer>();
    const float y = (parent ? *parent : gameObject()).position().y;
    // The match is exact, so a height that differs at all from the table's keeps the template's
    // lane.
    const auto& heights = TrafficGenerator::kLaneHeights;
    for (int32_t k = 0; k < 4; ++k)
        if (y == heights[k]) line = k;
    gameObject().SetTag("Line" + std::to_string(line));
}

void Danger::Update() {
    if (line >= 0 && line < 4 && rud && rud->line >= 0 && rud->line < 4) {
        order = kOrder[line][rud->line];
        if (sprite_) sprite_->order = SpriteOrder(order);
    }
    const float x = gameObject().position().x;
    // gone_ lets the removal and the lane's new request happen once only.
    if (!gone_ && (x <= kLeftEnd || x >= kRightEnd)) {
        gone_ = true;
        engine().Destroy(parent ? *parent : gameObject());
        if (tg) tg->ScheduleLane(line);
        return;
    }
    const float bikeSpeed = frontWheel ? frontWheel->speed : 0.0f;
    const bp::Vec3 p = gameObject().position();
    // With the bike at 100 and the car at 60, it slides left 20 units per second; a car faster
    // than the bike moves right.
    gameObject().SetPosition({p.x - (bikeSpeed - speed) * kMoveFactor * engine().deltaTime(), p.y, p.z});
}
