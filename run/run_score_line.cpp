#include "run/run_score_line.h"

#include <string>

#include "run/game_statistic.h"

void RunScoreLine::Update() {
    if (!gs || !scoreText || !goalText) return;
    // The finish's score, as the result text and the payment have it, not the score that the
    // finishing step's own points raised after it.
    const float score = gs->finished() ? gs->finishScore() : gs->score;
    const bool won = score >= static_cast<float>(gs->ScoreGoal);
    scoreText->SetText(std::to_string(static_cast<long long>(score)));
    scoreText->color = won ? bp::Color::Rgb(0x7CE07C) : bp::Color::Rgb(0xFF7A6B);
    goalText->SetText(std::to_string(gs->ScoreGoal));
}
