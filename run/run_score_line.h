#pragma once

#include "platform/component.h"
#include "platform/ui.h"

class GameStatistic;

// The finish panel's score against the level's goal: the points the finish judged (truncated,
// as it pays them) beside the first goal, green when they reach the goal, red below it.
class RunScoreLine final : public bp::Component {
  public:
    GameStatistic* gs = nullptr;
    bp::Text* scoreText = nullptr;
    bp::Text* goalText = nullptr;

    void Update() override;
};
