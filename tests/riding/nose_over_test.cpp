/*
 * Puts each bike at top speed in scene 6 and holds A with a modifier, once expecting a crash and
 * once a recovery. Each ride writes its record first, enters the scene, then sets the speed on
 * FWPref directly and follows upAngle and the crashed state frame by frame. Both rides share one
 * engine, so the first must let its keys go before the second begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/rw.h"
#include "run/game_statistic.h"
#include "run/run_test_util.h"
#include "scenes/bike_templates.h"
#include "scenes/game_setup.h"

// The brake keys at top speed in the real level ride: the full drag (Shift) throws the bike
// over its front wheel and crashes it before it stands on its nose; the stoppie drag (Ctrl)
// does not throw it over.
namespace {

struct Keys {
    const char* what;
    bp::Key modifier;
    bool crashes;
};

class NoseOverTest : public run_test::EngineFixture, public ::testing::WithParamInterface<int> {
  protected:
    NoseOverTest() { bp::RegisterScenes(e); }
    FWPref& Bike() { return *e.FindWithTag("FW")->GetComponent<FWPref>(); }
    bool Crashed() { return Bike().motoBody->GetComponent<MotoBody>()->crashed(); }
    GameStatistic& Gs() { return *Component<GameStatistic>("GameStatistic"); }
};

TEST_P(NoseOverTest, TheBrakeKeysAtTopSpeed) {
    const int bike = GetParam();
    for (const Keys k : {Keys{"full drag", bp::Key::LeftShift, true},
                         Keys{"stoppie drag", bp::Key::LeftCtrl, false}}) {
        const std::string what = std::string(k.what) + " on " + bp::BikeDefs()[bike].name;
        WriteRecord(Record([&](::Save& s) {
            s.gotBikes = {0, 1, 2, 3, 4, 5};
            s.bikeSel = bike;
        }));
        Enter(6);
        Frames(40);  // down on both wheels: the run is counting
        FWPref& fw = Bike();
        // Ties maxSpeed to the saved bike's figure, so that copying it into speed below gives this
        // bike's own top speed.
        ASSERT_EQ(fw.maxSpeed, static_cast<float>(Save()->svIn.bikes[bike].maxSpeed)) << what;
        ASSERT_TRUE(fw.onGround && fw.RW->rwGround) << what;
        fw.speed = fw.maxSpeed;
        fw.potencial = 0;
        e.input().PushKeyDown(k.modifier);
        e.input().PushKeyDown(bp::Key::A);

        float lowest = 360, steepest = 0;  // upAngle while riding; deepest nose-down pitch
        bool lifted = false;
        for (int i = 0; i < 4 * 60 && !Crashed(); ++i) {
            Frames(1);
            // The crash frame stays out of the samples, so lowest describes a bike still riding.
            if (Crashed()) break;
            lifted |= !fw.RW->rwGround;
            if (fw.upAngle > 180) lowest = std::min(lowest, fw.upAngle);
            // Turns 0..360 into a signed pitch: 350 counts as -10, nose down, while 10 stays 10
            // and cannot lower a minimum that starts at 0.
            steepest = std::min(steepest, fw.upAngle > 180 ? fw.upAngle - 360 : fw.upAngle);
        }
        EXPECT_TRUE(lifted) << what;
        if (!k.crashes) {
            // Ctrl stays down, but without A it does not brake, so the bike has 150 frames to come
            // back to exactly 0.
            e.input().PushKeyUp(bp::Key::A);
            Frames(150);
            EXPECT_FALSE(Crashed()) << what << ", " << steepest << " degrees nose down";
            EXPECT_EQ(fw.upAngle, 0) << what;
            EXPECT_TRUE(fw.RW->rwGround) << what;
            continue;
        }
        ASSERT_TRUE(Crashed()) << what;
        // 270 is 90 degrees nose down and 300 is 60, so the deepest sample must fall between them.
        EXPECT_GT(lowest, 270) << what << ": past vertical before the crash";
        EXPECT_LT(lowest, 300) << what << ": the rear came well up first";
        EXPECT_GT(fw.upAngle, 270) << what;
        EXPECT_LT(fw.upAngle, 360) << what;
        EXPECT_EQ(e.timeScale(), 0) << what;
        const float score = Gs().score, upAngle = fw.upAngle;
        EXPECT_GT(score, 0) << what;
        // With the time scale at 0, these frames must change neither score nor angle.
        Frames(60);
        EXPECT_EQ(Gs().score, score) << what << ": points after the crash";
        EXPECT_EQ(fw.upAngle, upAngle) << what;
        e.input().PushKeyUp(bp::Key::A);
        e.input().PushKeyUp(k.modifier);
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Bikes, NoseOverTest, ::testing::Range(0, 6));

}  // namespace
