#pragma once

#include "engine/component.h"

class FPGameStatistic;
class RoadUpDown;
class Scenes;

// Desktop keys of free play: Up arrow or W one lane up, Down arrow or S one lane down, Escape
// (the phone's back key) the pause toggle. Once the ride is over there is nothing to resume:
// Escape finishes the run instead, keeping a new best score.
class Keyboard final : public bp::Component {
  public:
    RoadUpDown* rud = nullptr;         // found on start by tag "BikeCNTRL"
    Scenes* sc = nullptr;              // scene-set
    FPGameStatistic* fps = nullptr;    // found on start by tag "GameStatistic"

    void Start() override;
    void Update() override;
};
