#include "run/run_score_line.h"

#include <string>

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "run/game_statistic.h"

void RunScoreLine::Start() {
    lang = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
}

void RunScoreLine::Update() {
    if (!gs) return;
    // The finish's score, as the result text and the payment have it, not the score that the
    // finishing step's own points raised after it.
    const float score = gs->finished() ? gs->finishScore() : gs->score;
    const bool won = score >= static_cast<float>(gs->ScoreGoal);
    const auto paid = static_cast<long long>(score);
    if (scoreText) {
        scoreText->SetText(std::to_string(paid));
        scoreText->color = won ? bp::Color::Rgb(0x7CE07C) : bp::Color::Rgb(0xFF7A6B);
    }
    if (goalText) goalText->SetText(std::to_string(gs->ScoreGoal));
    if (earnedText) earnedText->SetText(won ? "+" + std::to_string(paid) : "0");
    if (shortText && !won) {
        const std::string words = lang ? lang->GetLocalizedValue("GOAL SHORT") + " " : "";
        shortText->SetText(words + std::to_string(gs->ScoreGoal - paid));
    }
}
