#pragma once

#include "platform/component.h"

namespace bp {
class Text;
}
class FWPref;
class GameStatistic;

// A two-line readout of the bike's speed and the run's points.
class InfoText final : public bp::Component {
public:
    bp::Text* text = nullptr;  // scene-set
    FWPref* wheel = nullptr;   // found on start
    GameStatistic* gs = nullptr;

    void Start() override;
    void Update() override;

private:
    // What is shown, so the label is rebuilt only when a number changes.
    int shownSpeed_ = 0, shownScore_ = 0;
    bool shown_ = false;
};
