#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/prefab.h"

namespace bp {
class GameObject;
}

// Clones a lamp once per second (scaled time) at a marker's pose. Nothing here moves or
// removes the lamps: the lamp template carries its own one-shot scroller, which destroys it
// once it is off screen on the left.
class Spawner final : public bp::Component {
  public:
    bp::GameObject* fonarPos = nullptr;  // the clones take its world position and rotation
    bp::PrefabRef fonar;                 // the lamp template
    int32_t fonarCount = 0;              // clones made so far

    static constexpr float kPeriod = 1;  // seconds between lamps

    Spawner();
    void Start() override;
    void SpawnFonar();

  private:
    bool warned_ = false;
};
