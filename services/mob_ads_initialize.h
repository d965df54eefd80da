#pragma once

#include "engine/component.h"

// Starts the advertising SDK when its object wakes. Every scene that holds it starts the SDK
// again; the SDK takes a repeated start in its stride.
class MobAdsInitialize final : public bp::Component {
  public:
    void Awake() override;
};
