/*
 * Shows the run's score and distance, read from GameStatistic each frame, but rebuilds the texts
 * only when one of the whole numbers changes.
 */
#include "run/crash_summary.h"

#include <cmath>
#include <string>

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "run/game_statistic.h"

void CrashSummary::Start() {
    lang = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
}

void CrashSummary::Update() {
    if (!gs) return;
    const auto score = static_cast<long long>(bp::RoundToInt(gs->score));
    const auto distance = static_cast<long long>(std::trunc(gs->distance));
    // The remembered figures start at -1, so a run at 0 points and 0 metres is still written the
    // first time.
    if (score == shownScore_ && distance == shownDistance_) return;
    shownScore_ = score;
    shownDistance_ = distance;
    if (scoreText) scoreText->SetText(std::to_string(score));
    if (!distanceText) return;
    std::string d = std::to_string(distance);
    // GameStatistic sets an infinite level distance when the selected level is not in the
    // catalogue; the total is then left out, as infinity has no whole-number form.
    if (std::isfinite(gs->levelDistance))
        d += " / " + std::to_string(static_cast<long long>(gs->levelDistance));
    if (lang) d += " " + lang->GetLocalizedValue("METRES");
    distanceText->SetText(std::move(d));
}
