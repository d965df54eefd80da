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
    if (!gs || !txt) return;
    // Once the run has finished, the figure the finish panel beside it shows and the run was
    // paid: the score it finished with, cut to a whole number.
    if (gs->finished())
        txt->SetText(std::to_string(static_cast<long long>(gs->finishScore())));
    else
        txt->SetText(std::to_string(bp::RoundToInt(gs->score)));
}
