#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <string>

#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "run/run_test_util.h"
#include "scenes/bike_templates.h"
#include "scenes/game_setup.h"

// A person on the keyboard in the real level ride, through the scene's own keys and nothing
// else: it sees the bike's angle late, decides eight times a second and follows one fixed
// rule on every bike.
namespace {

constexpr float kFrame = 1.0f / 60;

class KeyPlayer {
  public:
    // `phase`: frames the decision clock runs ahead, so a ride does not hang on one lucky beat.
    KeyPlayer(float delaySeconds, int phase)
        : delayFrames_(static_cast<int>(std::lround(delaySeconds / kFrame))), frame_(phase) {}

    // Looks, maybe decides and presses; the engine runs the frame after.
    void Look(bp::Input& in, float pitch) {
        seen_.push_back(pitch);
        if (static_cast<int>(seen_.size()) > delayFrames_ + 1) seen_.pop_front();
        if (brakeUpIn_ > 0 && --brakeUpIn_ == 0) in.PushKeyUp(bp::Key::A);
        const long beat = frame_++ * kDecisionsPerSecond / 60;
        if (beat != lastBeat_) Decide(in, seen_.front());
        lastBeat_ = beat;
    }

  private:
    static constexpr long kDecisionsPerSecond = 8;
    static constexpr int kTapFrames = 3;  // a tap holds the key for 50 ms

    // Throttle held until 45 degrees, then held below 50 and let go above 62; the brake
    // tapped above 80.
    void Decide(bp::Input& in, float seen) {
        bool open = throttle_;
        if (!lifted_ || seen < 50) open = true;
        if (seen >= 45) lifted_ = true;
        if (lifted_ && seen > 62) open = false;
        if (open != throttle_) {
            if (open)
                in.PushKeyDown(bp::Key::D);
            else
                in.PushKeyUp(bp::Key::D);
            throttle_ = open;
        }
        if (seen > 80 && brakeUpIn_ == 0) {
            in.PushKeyDown(bp::Key::A);
            brakeUpIn_ = kTapFrames;
        }
    }

    int delayFrames_;
    long frame_;
    long lastBeat_ = -1;
    std::deque<float> seen_;  // pitch of the last frames, oldest first
    bool lifted_ = false;
    bool throttle_ = false;
    int brakeUpIn_ = 0;
};

struct Reaction {
    float delay;    // seconds between the bike's angle and what the player sees
    float atLeast;  // seconds of the 30 with the nose at 40..70 degrees
};

// Slow enough to feel the late hand, quick enough that the wheelie is still a game's.
constexpr Reaction kReactions[] = {{0.2f, 21}, {0.3f, 20}};

class KeyPlayerTest : public run_test::EngineFixture, public ::testing::WithParamInterface<int> {
  protected:
    KeyPlayerTest() { bp::RegisterScenes(e); }
};

TEST_P(KeyPlayerTest, APersonOnKeysHoldsTheWheelieInBand) {
    const int bike = GetParam();
    const std::string name = bp::BikeDefs()[static_cast<size_t>(bike)].name;
    for (const Reaction c : kReactions) {
        for (int phase : {0, 2, 5}) {
            const std::string what = name + " at " + std::to_string(c.delay).substr(0, 4) +
                                     " s, decision phase " + std::to_string(phase);
            WriteRecord(Record([&](::Save& s) {
                s.gotBikes = {0, 1, 2, 3, 4, 5};
                s.bikeSel = bike;
                s.levelSel = 9;  // 5,500 m: no finish within the 30 s
            }));
            Enter(6);
            Frames(30);  // down on the road
            FWPref& fw = *e.FindWithTag("FW")->GetComponent<FWPref>();
            const MotoBody& body = *fw.motoBody->GetComponent<MotoBody>();
            auto pitch = [&fw] { return fw.upAngle > 180 ? fw.upAngle - 360 : fw.upAngle; };
            KeyPlayer player(c.delay, phase);
            float inBand = 0, low = 999, high = -999;
            for (int i = 0; i < 30 * 60 && !body.crashed(); ++i) {
                player.Look(e.input(), pitch());
                e.Frame(kFrame);
                const float p = pitch();
                if (p < 40 || p > 70) continue;
                inBand += kFrame;
                low = std::min(low, p);
                high = std::max(high, p);
            }
            EXPECT_FALSE(body.crashed()) << what;
            EXPECT_GE(inBand, c.atLeast) << what << ": " << low << ".." << high;
            for (bp::Key k : {bp::Key::D, bp::Key::A}) e.input().PushKeyUp(k);
            Frames(1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bikes, KeyPlayerTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& i) {
                             std::string n = bp::BikeDefs()[static_cast<size_t>(i.param)].name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
