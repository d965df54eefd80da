#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "riding/pad_keyboard.h"
#include "tests/riding/ride_fixture.h"

// A person on the keyboard, through the scene's PadKeyboard and nothing else: it sees the
// bike's angle late, decides ten times a second and follows one fixed rule on every bike.
namespace {

using ride_test::kFrame;
using ride_test::Ride;

class KeyPlayer {
  public:
    explicit KeyPlayer(float delaySeconds)
        : delayFrames_(static_cast<int>(delaySeconds / kFrame + 0.5f)) {}

    // Looks, maybe decides and presses, then lets the engine run one frame.
    void Frame(Ride& r) {
        seen_.push_back(r.Pitch());
        if (static_cast<int>(seen_.size()) > delayFrames_ + 1) seen_.pop_front();
        bp::Input& in = r.e.input();
        if (brakeUpIn_ > 0 && --brakeUpIn_ == 0) in.PushKeyUp(bp::Key::A);
        if (frame_++ % kDecideEvery == 0) Decide(in, seen_.front());
        r.e.Frame(kFrame);
    }

  private:
    static constexpr int kDecideEvery = 6;  // frames: ten decisions a second
    static constexpr int kTapFrames = 3;    // a tap holds the key for 50 ms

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
    std::deque<float> seen_;  // pitch of the last frames, oldest first
    long frame_ = 0;
    bool lifted_ = false;
    bool throttle_ = false;
    int brakeUpIn_ = 0;
};

struct Reaction {
    float delay;      // seconds between the bike's angle and what the player sees
    float atLeast;    // seconds of the 30 in band the player must manage
};

class KeyPlayerTest : public ::testing::TestWithParam<int> {};

TEST_P(KeyPlayerTest, APersonOnKeysHoldsTheWheelieInBand) {
    const int bike = GetParam();
    for (const Reaction c : {Reaction{0.2f, 20}, Reaction{0.3f, 10}}) {
        Ride r("keys", {.bike = bike});
        r.e.CreateObject("Keys").AddComponent<PadKeyboard>();
        r.Run(0.5f);
        KeyPlayer player(c.delay);
        float inBand = 0, low = 999, high = -999;
        for (float t = 0; t < 30 && !r.crashed(); t += kFrame) {
            player.Frame(r);
            const float p = r.Pitch();
            if (p < 40 || p > 70) continue;
            inBand += kFrame;
            low = std::min(low, p);
            high = std::max(high, p);
        }
        const char* name = bp::BikeDefs()[static_cast<size_t>(bike)].name;
        EXPECT_FALSE(r.crashed()) << name << " at " << c.delay << " s";
        EXPECT_GE(inBand, c.atLeast) << name << " at " << c.delay << " s: " << low << ".." << high;
    }
}

INSTANTIATE_TEST_SUITE_P(Bikes, KeyPlayerTest, ::testing::Range(0, 6));

}  // namespace
