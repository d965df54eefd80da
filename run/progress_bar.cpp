/*
 * Copies the run's progress from GameStatistic into the image's fill once per physics step, and
 * does nothing while either is missing.
 */
#include "run/progress_bar.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "run/game_statistic.h"

void ProgressBar::Start() {
    bp::GameObject* o = engine().FindWithTag("GameStatistic");
    gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    if (!gs) engine().log().Warn("hud", "the progress bar finds no run statistics");
}

void ProgressBar::FixedUpdate() {
    if (gs && img) img->fillAmount = gs->progress;
}
