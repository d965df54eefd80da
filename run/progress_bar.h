#pragma once

#include "engine/component.h"

namespace bp {
class Image;
}
class GameStatistic;

// How much of the level's distance is covered; follows physics steps, so it stops with them.
class ProgressBar final : public bp::Component {
public:
    GameStatistic* gs = nullptr;  // found on start
    bp::Image* img = nullptr;     // scene-set

    void Start() override;
    void FixedUpdate() override;
};
