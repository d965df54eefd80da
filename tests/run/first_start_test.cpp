// A new player's first start, scripted on the real game: the first PLAY offers the slides,
// then the first levels teach the ride with prompts at the moments they matter (lift, let go
// near the mark, brake when the nose climbs past it, brake at top speed) and free play the lane
// change, each until the player has done it enough; after that no ride prompts anything.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/ui.h"
#include "platform/prefs.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "run/balance_gauge.h"
#include "run/ride_lessons.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"

namespace {

using Lesson = RideLessons::Lesson;
constexpr int kRide = 6, kFreePlay = 9;

class FirstStartTest : public run_test::EngineFixture {
  protected:
    FirstStartTest() { bp::RegisterScenes(e); }

    std::string Prompt() const {
        const bp::GameObject* p = e.Find("LessonPrompt");
        return p && p->activeInHierarchy() ? e.Find("LessonText")->GetComponent<bp::Text>()->text()
                                           : "";
    }
    std::string ControlLine() const {
        return e.Find("LessonControl")->GetComponent<bp::Text>()->text();
    }
    FWPref& Wheel() const { return *e.FindWithTag("FW")->GetComponent<FWPref>(); }
    float Pitch() const {
        return static_cast<float>(std::remainder(Wheel().motoBody->rotation(), 360.0));
    }
    bool Crashed() const { return Wheel().motoBody->GetComponent<MotoBody>()->crashed(); }
    float Mark() const { return e.FindObjectOfType<BalanceGauge>()->balancePoint(); }
    int Done(Lesson l) { return RideLessons::Done(e.prefs(), l); }
    bool Learnt(Lesson l) { return RideLessons::Learnt(e.prefs(), l); }

    void Hold(bp::Key k, bool down) {
        bool& held = k == bp::Key::D ? throttle_ : brake_;
        if (held == down) return;
        if (down)
            e.input().PushKeyDown(k);
        else
            e.input().PushKeyUp(k);
        held = down;
    }
    // One frame after the player looked and acted; every prompt seen is noted.
    void Frame() {
        e.Frame(1.0f / 60);
        if (const std::string p = Prompt(); !p.empty()) seen.insert(p);
    }
    // A level ride on the keys until `seconds` or a crash. The player lifts the front, lets
    // go near the mark while "let go" is still to learn, and otherwise holds on until the
    // nose climbs past it and then taps the brake.
    void RideOnTheKeys(float seconds) {
        Enter(kRide);
        throttle_ = brake_ = false;
        int brakeFor = 0;
        for (int f = 0; f < seconds * 60 && !Crashed(); ++f) {
            const float pitch = Pitch();
            const bool overshoot = Learnt(Lesson::LetGo);
            if (pitch < 25) Hold(bp::Key::D, true);
            if (!overshoot && pitch > Mark() - 5) Hold(bp::Key::D, false);
            if (overshoot && Prompt() == "brake! the nose is too high") {
                Hold(bp::Key::D, false);
                brakeFor = 8;
            }
            Hold(bp::Key::A, brakeFor-- > 0);
            Frame();
        }
        Hold(bp::Key::D, false);
        Hold(bp::Key::A, false);
        Frame();
    }

    std::set<std::string> seen;
    bool throttle_ = false, brake_ = false;
};

TEST_F(FirstStartTest, TheFirstRidesTeachEachLessonUntilItIsDoneAndThenNoMore) {
    // The first PLAY: the offer, declined, then the first level.
    Enter(0);
    Click("PlayButton");
    Frames(1);
    ASSERT_TRUE(e.Find("FirstRidePanel")->activeInHierarchy());
    Click("JustPlayButton");
    Frames(2);
    ASSERT_EQ(e.activeSceneIndex(), 3);
    Click("EnterButton");
    Frames(2);
    Click("PlayButton");
    Frames(2);
    ASSERT_EQ(e.activeSceneIndex(), kRide);
    Frames(30);
    EXPECT_EQ(Prompt(), "hold to lift") << "as the first ride starts";
    EXPECT_EQ(ControlLine(), "the throttle pad") << "the player came by touch";
    Hold(bp::Key::D, true);
    Frame();
    EXPECT_EQ(ControlLine(), "key D or \u2192") << "and now rides on the keys";
    for (int f = 0; f < 120 && Pitch() < RideLessons::kLiftedAt + 1; ++f) Frame();
    EXPECT_EQ(Done(Lesson::Lift), 1);
    Frames(2);
    EXPECT_NE(Prompt(), "hold to lift") << "gone once the front lifts";

    // Rides on the keys until lifting, letting go and braking are learnt.
    int rides = 0;
    while (!(Learnt(Lesson::Lift) && Learnt(Lesson::LetGo) && Learnt(Lesson::Brake)) &&
           rides < 12) {
        RideOnTheKeys(12);
        ++rides;
    }
    EXPECT_TRUE(Learnt(Lesson::Lift));
    EXPECT_TRUE(Learnt(Lesson::LetGo));
    EXPECT_TRUE(Learnt(Lesson::Brake)) << rides << " rides";
    for (const char* p : {"hold to lift", "let go near the mark", "brake! the nose is too high"})
        EXPECT_EQ(seen.count(p), 1u) << p << " was shown";

    // At top speed with the front down the throttle cannot lift it: brake.
    seen.clear();
    for (int time = 0; time < RideLessons::Needed(Lesson::TopSpeed); ++time) {
        Enter(kRide);
        Frames(60);
        ASSERT_TRUE(Wheel().onGround);
        Wheel().speed = Wheel().maxSpeed;
        Frames(2);
        EXPECT_EQ(ControlLine(), "Top speed, no lift left:\r\nease off, tap the brake")
            << "the readout's hint";
        Hold(bp::Key::D, true);
        for (int f = 0; f < 60 && Prompt() != "top speed: brake to lift again"; ++f) Frame();
        EXPECT_EQ(Prompt(), "top speed: brake to lift again") << "trying to lift";
        EXPECT_EQ(ControlLine(), "key A or \u2190");
        Hold(bp::Key::A, true);
        Frame();
        Frame();
        EXPECT_NE(Prompt(), "top speed: brake to lift again");
        Hold(bp::Key::A, false);
        Hold(bp::Key::D, false);
        Frame();
    }
    EXPECT_TRUE(Learnt(Lesson::TopSpeed));

    // The first free ride: change lanes above 20 km/h.
    Enter(kFreePlay);
    Hold(bp::Key::D, true);
    for (int f = 0; f < 240 && Prompt() != "change lanes to pass the cars"; ++f) {
        Hold(bp::Key::D, Pitch() < 20);
        Frame();
    }
    ASSERT_EQ(Prompt(), "change lanes to pass the cars");
    EXPECT_EQ(ControlLine(), "keys \u2191 \u2193 or W S");
    for (const bp::Key k : {bp::Key::Up, bp::Key::Down, bp::Key::Up}) {
        PressKey(k);
        Frames(20);
        EXPECT_EQ(Prompt(), "");
    }
    EXPECT_TRUE(Learnt(Lesson::Lanes));

    // From now on nothing is taught, in level rides or free play, however the ride goes.
    seen.clear();
    RideOnTheKeys(10);
    Enter(kFreePlay);
    for (int f = 0; f < 300; ++f) {
        Hold(bp::Key::D, Pitch() < 30);
        Frame();
    }
    EXPECT_TRUE(seen.empty()) << *seen.begin();
    EXPECT_FALSE(e.FindObjectOfType<RideLessons>()->teaching());
}

}  // namespace
