#pragma once

#include "engine/component.h"

namespace bp {
class Text;
}
class GameStatistic;

// The run's points as a whole number.
class Score final : public bp::Component {
public:
    GameStatistic* gs = nullptr;  // found on start
    bp::Text* txt = nullptr;      // scene-set

    void Start() override;
    void Update() override;
};
