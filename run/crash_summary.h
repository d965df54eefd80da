#pragma once

#include "engine/component.h"

namespace bp {
class Text;
}
class GameStatistic;
class LocalizationManager;

// The level ride's game-over figures: the points the run had when it crashed, rounded as the
// HUD's score shows them, and how far it got of the level in whole metres ("421 / 1000 m").
class CrashSummary final : public bp::Component {
  public:
    GameStatistic* gs = nullptr;   // scene-set
    bp::Text* scoreText = nullptr;     // scene-set
    bp::Text* distanceText = nullptr;  // scene-set
    LocalizationManager* lang = nullptr;  // found on start: the unit's text

    void Start() override;
    void Update() override;

  private:
    long long shownScore_ = -1, shownDistance_ = -1;
};
