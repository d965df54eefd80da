/*
 * Copies the rounded score of the tagged run statistics into a text label every frame; without
 * statistics or a label, the text stays as it is.
 */
#include "run/score.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "run/game_statistic.h"

void Score::Start() {
    bp::GameObject* o = engine().FindWithTag("GameStatistic");
    gs = o ? o->GetComponent<GameStatistic>() : nullptr;
    if (!gs) engine().log().Warn("hud", "the score label finds no run statistics");
}

void Score::Update() {
    if (gs && txt) txt->SetText(std::to_string(bp::RoundToInt(gs->score)));
}
