#pragma once

#include "engine/component.h"
#include "engine/ui.h"

class GameStatistic;
class LocalizationManager;

// The finish panel's figures of the run against the level's first goal, as the finish judged
// and paid them (the score truncated): the score, green when it reaches the goal and red below
// it; the coins this run paid ("+1500", or "0" for a failed run, which pays nothing); and how
// many points a failed run was short of the goal ("Short of the first goal: 50"). Each label is
// optional.
class RunScoreLine final : public bp::Component {
  public:
    GameStatistic* gs = nullptr;
    bp::Text* scoreText = nullptr;
    bp::Text* goalText = nullptr;
    bp::Text* earnedText = nullptr;
    bp::Text* shortText = nullptr;
    LocalizationManager* lang = nullptr;  // found on start: the shortfall's words

    void Start() override;
    void Update() override;
};
