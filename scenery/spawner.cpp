/*
 * Spawns lamps on a repeating timer that calls SpawnFonar by its exposed name.
 */
#include "scenery/spawner.h"

#include "engine/engine.h"
#include "engine/game_object.h"

Spawner::Spawner() {
    // This name must match the one Start passes to InvokeRepeating.
    Expose("SpawnFonar", [this] { SpawnFonar(); });
}

void Spawner::Start() { engine().InvokeRepeating(*this, "SpawnFonar", 0, kPeriod); }

void Spawner::SpawnFonar() {
    // Checked on every tick, so lamps begin once both are set. If both are missing, the warning
    // names the template.
    if (!fonar || !fonarPos) {
        if (!warned_)
            engine().log().Warn("scenery", "'" + gameObject().name() + "' has no " +
                                               (fonar ? "fonarPos marker" : "fonar template") +
                                               "; no lamps are spawned");
        warned_ = true;
        return;
    }
    engine().Instantiate(fonar, fonarPos->position(), fonarPos->rotation());
    ++fonarCount;
}
