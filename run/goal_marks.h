#pragma once

#include <array>

#include "engine/component.h"

namespace bp {
class Image;
class Text;
}  // namespace bp
class GameStatistic;

// The level's three goals on a run's panel, each with its star lit once the run's score has
// reached it: the score the finish judged, or the score the crash froze.
class GoalMarks final : public bp::Component {
  public:
    GameStatistic* gs = nullptr;           // scene-set
    std::array<bp::Image*, 3> stars{};     // scene-set: lit or empty star
    std::array<bp::Text*, 3> goals{};      // scene-set: the goal's points
    static constexpr const char* kLitStar = "ui/star_full.svg";
    static constexpr const char* kEmptyStar = "ui/star_empty.svg";

    void Update() override;

    // How many of the goals the shown score has reached, 0..3.
    int reached() const { return reached_; }

  private:
    int reached_ = 0;
    float shownScore_ = -1;
    bool shown_ = false;
};
