#pragma once

#include "engine/component.h"

namespace bp {
class Text;
}
class FWPref;
class GameStatistic;
class LocalizationManager;
class RideLessons;

// A two-line readout of the bike's speed and the run's points. At top speed with the front
// down, where the drive has no lift left, a hint tells the player to ease off: in the ride's
// prompt when the scene has one (clear of the bars and pads), else as a third line.
class InfoText final : public bp::Component {
public:
    bp::Text* text = nullptr;  // scene-set
    FWPref* wheel = nullptr;   // found on start
    GameStatistic* gs = nullptr;
    LocalizationManager* lang = nullptr;  // found on start; no hint without it
    RideLessons* lessons = nullptr;       // found on start: shows the hint
    float easeOffBelow = 0.05f;           // potencial under which the hint shows

    void Start() override;
    void Update() override;

private:
    // What is shown, so the label is rebuilt only when a number changes.
    int shownSpeed_ = 0, shownScore_ = 0;
    bool shown_ = false;
    bool shownHint_ = false;
};
