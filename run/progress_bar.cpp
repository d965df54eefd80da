/*
 * Finds the run statistics by tag once, then copies their progress into the image's fill on each
 * physics step.
 */
#include "run/progress_bar.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "run/game_statistic.h"

void ProgressBar::Start() {
    bp::GameObject* o = engine().FindWithTag("GameStatistic");
    gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    if (!gs) engine().log().Warn("hud", "the progress bar finds no run statistics");
}

void ProgressBar::FixedUpdate() {
    if (gs && img) img->fillAmount = gs->progress;
}
