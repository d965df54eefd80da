#pragma once

#include <cstdint>

#include "engine/component.h"

namespace bp {
class Image;
class Text;
}  // namespace bp
class GameStatistic;
class SaveSystem;

// The three-segment star bar of the run: fills toward the level's goals, names the next goal
// and sounds a star when a segment is reached.
class Goal final : public bp::Component {
public:
    GameStatistic* gs = nullptr;  // found on start
    SaveSystem* SV = nullptr;     // found on start
    bp::Text* txt = nullptr;      // next-goal label; scene-set
    bp::Image* progress = nullptr;  // the bar; scene-set
    float star1 = 0.33f;  // fill at the first goal, and the width of each segment
    float star2 = 0.66f;  // fill at the second goal
    int32_t goal = 0, goal2 = 0, goal3 = 0;
    bool s1 = false, s2 = false, s3 = false;  // the star has sounded

    void Start() override;
    void Update() override;
};
