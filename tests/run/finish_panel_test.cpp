// The finish panel of the real ride scene: its result text, its score figure, the coins the run
// paid and a failed run's shortfall all give the score that the finish judged and paid, even
// where the finishing step's own points raise the run's score after the finish.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "localization/localization_manager.h"
#include "engine/ui.h"
#include "run/game_statistic.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"

namespace {

class FinishPanelTest : public run_test::EngineFixture {
protected:
    FinishPanelTest() { bp::RegisterScenes(e); }
    GameStatistic& Gs() { return *Component<GameStatistic>("GameStatistic"); }
    std::string Shown(const std::string& label) { return Component<bp::Text>(label)->text(); }
};

TEST_F(FinishPanelTest, EveryFigureGivesTheScoreTheFinishPaid) {
    // A steep wheelie at 150 km/h earns 2.08 points a step; rolling earns none.
    const RideSample wheelie{150, 65, false, true}, rolling{150, 0, true, true};
    const struct {
        const char* what;
        float before;  // the score as the finishing step begins
        RideSample bike;
        const char* paid;
        bool won;
    } cases[] = {
        {"the finishing step's points come after the finish", 1415.1f, wheelie, "1415", true},
        {"a fraction above one half is cut, not rounded up", 1415.7f, rolling, "1415", true},
        {"points past the goal after the finish do not win it", 499.5f, wheelie, "499", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRecord(Record());
        Enter(6);
        Frames(2);
        Gs().start = true;
        Gs().score = c.before;
        Gs().distance = Gs().levelDistance - 0.1f;
        Gs().Step(c.bike, 0.02f);
        ASSERT_TRUE(Gs().finished());
        EXPECT_EQ(Gs().finishScore(), c.before);
        Frames(2);

        EXPECT_EQ(Shown("FinishScore"), c.paid);
        const bp::Color green = bp::Color::Rgb(0x7CE07C);
        EXPECT_EQ(Component<bp::Text>("FinishScore")->color == green, c.won) << "green only for a win";
        if (c.won) {
            EXPECT_EQ(Shown("ScoreText"), std::string("Level 1 completed! Score: ") + c.paid + "\r\n");
            EXPECT_EQ(Shown("EarnedText"), std::string("+") + c.paid) << "what this run paid";
            EXPECT_EQ(Shown("CoinsText"), std::string("$") + c.paid) << "the coins in hand";
            EXPECT_EQ(Disk().coins, std::stoi(c.paid));
            EXPECT_EQ(Disk().chapters.at(0).levels.at(0).maxScore, std::stoi(c.paid));
        } else {
            const auto* texts = e.FindWithTag("LocalizationManager")->GetComponent<LocalizationManager>();
            EXPECT_EQ(Shown("ScoreText"), texts->GetLocalizedValue("LEVEL NOT COMPLITED!"));
            EXPECT_EQ(Shown("EarnedText"), "0");
            EXPECT_EQ(Shown("GoalShortText"), "Short of the first goal: 1") << "500 against the 499 it judged";
            EXPECT_EQ(Disk().coins, 0);
            EXPECT_GE(Gs().score, 500) << "the step's points did reach the goal, after the finish";
        }
    }
}

}  // namespace
