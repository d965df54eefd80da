/*
 * Compares the bike's lane, copied from the lane changer each frame, with the lane in a touched
 * object's tag. The crash check also runs while contact lasts, so steering into the lane of a car
 * already touched crashes too; a bonus is taken only on entry.
 */
#include "traffic/bike_on_road.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "riding/moto_body.h"
#include "traffic/road_up_down.h"
#include "traffic/traffic_generator.h"

void BikeOnRoad::Awake() {
    rud = engine().FindComponentWithTag<RoadUpDown>("BikeCNTRL");
    tg = engine().FindComponentWithTag<TrafficGenerator>("TG");
    if (rud) bline = rud->line;
}

void BikeOnRoad::Update() {
    if (rud) bline = rud->line;
}

void BikeOnRoad::LaneAndCrash(const bp::Collider2D& other) {
    const bp::GameObject& o = other.gameObject();
    // An object without a lane tag leaves dline at the last lane read.
    for (int32_t k = 0; k < 4; ++k)
        if (o.CompareTag(TrafficGenerator::LaneTag(k))) dline = k;
    if (o.name() == "Car" && dline == bline && mb) mb->Crash();
}

void BikeOnRoad::OnTriggerEnter2D(bp::Collider2D& other) {
    LaneAndCrash(other);
    bp::GameObject& o = other.gameObject();
    bp::GameObject& whole = o.parent() ? *o.parent() : o;
    // A bonus counts once, even if it is touched again before it goes at the end of the frame.
    if (o.name() != "Bonus" || dline != bline || whole.destroyRequested()) return;
    if (mb) mb->Bonus();
    engine().Destroy(whole);
    if (tg) tg->ScheduleLane(bline);
}

void BikeOnRoad::OnTriggerStay2D(bp::Collider2D& other) { LaneAndCrash(other); }
