#pragma once

#include "engine/component.h"

namespace bp {
class Text;
}
class FWPref;
class GameStatistic;
class LocalizationManager;

// A two-line readout of the bike's speed and the run's points. At top speed with the front
// down, where the drive has no lift left, a third line tells the player to ease off.
class InfoText final : public bp::Component {
public:
    bp::Text* text = nullptr;  // scene-set
    FWPref* wheel = nullptr;   // found on start
    GameStatistic* gs = nullptr;
    LocalizationManager* lang = nullptr;  // found on start; no hint without it
    float easeOffBelow = 0.05f;           // potencial under which the hint shows

    void Start() override;
    void Update() override;

private:
    // What is shown, so the label is rebuilt only when a number changes.
    int shownSpeed_ = 0, shownScore_ = 0;
    bool shown_ = false;
    bool shownHint_ = false;
};
