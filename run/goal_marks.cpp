/*
 * Shows which of the level's goals the score has reached. Update takes the judged score once the
 * run has finished and the running score before that, and recounts from zero on a redraw.
 */
#include "run/goal_marks.h"

#include <string>

#include "data/save_in.h"
#include "engine/ui.h"
#include "run/game_statistic.h"

namespace {
constexpr bp::Color kReached = bp::Color::White();
constexpr bp::Color kMissed{0.78f, 0.81f, 0.9f, 0.6f};
}  // namespace

void GoalMarks::Update() {
    const Level* level = gs ? gs->SelectedLevel() : nullptr;
    if (!level) return;
    const float score = gs->finished() ? gs->finishScore() : gs->score;
    // Texts and sprites are set again only for a new score; shown_ lets the first pass through
    // whatever the score is.
    if (shown_ && score == shownScore_) return;
    shown_ = true;
    shownScore_ = score;
    const int32_t goal[3] = {level->scoreGoal, level->score2Goal, level->score3Goal};
    reached_ = 0;
    for (size_t i = 0; i < 3; ++i) {
        const bool reached = score >= static_cast<float>(goal[i]);
        reached_ += reached ? 1 : 0;
        if (stars[i]) stars[i]->sprite = reached ? kLitStar : kEmptyStar;
        if (goals[i]) {
            goals[i]->SetText(std::to_string(goal[i]));
            goals[i]->color = reached ? kReached : kMissed;
        }
    }
}
