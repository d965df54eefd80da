#pragma once

#include "run/game_statistic.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"

namespace run_test {

// The real level ride scene, ridden by hand: a level of the first chapter entered with every
// level before it won, and a finish with a chosen score.
class LevelRideFixture : public EngineFixture {
protected:
    LevelRideFixture() { bp::RegisterScenes(e); }

    GameStatistic& Gs() { return *Component<GameStatistic>("GameStatistic"); }
    void RideLevel(int level) {
        WriteRecord(Record([&](::Save& s) {
            s.levelSel = level;
            s.chapters = {Progress(0, false, Levels(10, level))};
        }));
        Enter(6);
        Frames(5);
    }
    // Finishes the ride now with this score.
    void FinishWith(float score) {
        Gs().start = true;
        Gs().score = score;
        Gs().distance = Gs().levelDistance;  // the bike stands: no step adds to it
        for (int i = 0; i < 30 && !Gs().finished(); ++i) e.Frame(0.02f);
        ASSERT_TRUE(Gs().finished());
    }
};

}  // namespace run_test
