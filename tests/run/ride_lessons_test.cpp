// The ride's lessons on their own, fed exact readings: each shows when it matters and goes
// when done, a lesson done often enough never shows again, the prompt names the control last
// played with, the most pressing lesson wins, and only the first levels and free play teach.

#include "run/ride_lessons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "platform/prefs.h"
#include "run/run_test_util.h"
#include "scenes/ride_teaching.h"
#include "scenes/scene_services.h"
#include "scenes/ui_builder.h"

namespace {

using Lesson = RideLessons::Lesson;
using Reading = RideLessons::Reading;
using bp::InputSource;

constexpr int kScene = 20;
constexpr double kFrame = 1.0 / 60;
constexpr Lesson kAll[] = {Lesson::Lift, Lesson::LetGo, Lesson::Brake, Lesson::TopSpeed,
                           Lesson::Lanes};

// The bike standing, and in the air at a pitch (mark 60).
Reading Standing(float gas = 0) { return {.gas = gas}; }
Reading InTheAir(float pitch, float rate, float gas, bool braking = false) {
    return {.pitch = pitch, .pitchRate = rate, .frontDown = false, .gas = gas, .braking = braking};
}
Reading AtTopSpeed(float gas, bool braking = false) {
    return {.gas = gas, .braking = braking, .potencial = 0.01f, .speed = 180};
}
Reading InLane(int lane, float speed = 40) { return {.gas = 50, .speed = speed, .lane = lane}; }

class RideLessonsTest : public run_test::EngineFixture {
  protected:
    // A scene with the save, the texts and the lessons, ridden from this record.
    RideLessons& Ride(bool freePlay, const ::Save& record = run_test::FirstStart()) {
        WriteRecord(record);
        e.RegisterScene(kScene, "Lessons", [freePlay](bp::Engine& eng) {
            bp::GameObject& hud = bp::build::MakeCanvas(eng, "HudCanvas");
            bp::AddSceneServices(eng, nullptr, nullptr);
            bp::build::MakeRideLessons(eng, hud, 0, freePlay);
        });
        Enter(kScene);
        now_ = 0;
        return *e.FindObjectOfType<RideLessons>();
    }
    // Feeds a reading for `seconds` of frames.
    void Feed(RideLessons& l, const Reading& r, double seconds = kFrame,
              InputSource s = InputSource::Keys) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) l.Follow(r, now_ += kFrame, s);
    }
    // The prompt's words, or "" while it is hidden.
    std::string Shown() {
        const bp::GameObject* prompt = e.Find("LessonPrompt");
        if (!prompt || !prompt->activeSelf()) return "";
        return e.Find("LessonText")->GetComponent<bp::Text>()->text();
    }
    std::string Control() { return e.Find("LessonControl")->GetComponent<bp::Text>()->text(); }
    int Done(Lesson l) { return RideLessons::Done(e.prefs(), l); }
    void Learn(Lesson l) {
        e.prefs().SetString(RideLessons::PrefKey(l), std::to_string(RideLessons::Needed(l)));
    }
    void LearnAllBut(Lesson keep) {
        for (Lesson l : kAll)
            if (l != keep) Learn(l);
    }

    double now_ = 0;
};

// Each lesson, with the others learnt: nothing before it matters, its words while it does, gone
// the moment it is done, and the doing counted once in the preferences.
TEST_F(RideLessonsTest, EachLessonShowsWhenItMattersAndGoesWhenDone) {
    const struct {
        Lesson lesson;
        bool freePlay;
        std::vector<Reading> before;  // nothing to say yet
        Reading matters;
        const char* words;
        const char* control;  // on the keys
        Reading done;
    } cases[] = {
        {Lesson::Lift,
         false,
         {},
         Standing(),
         "hold to lift",
         "key D or \u2192",
         InTheAir(15, 80, 100)},
        {Lesson::LetGo,
         false,
         {InTheAir(20, 80, 100), InTheAir(30, 80, 100)},
         InTheAir(45, 60, 100),
         "let go near the mark",
         "key D or \u2192",
         InTheAir(55, 30, 12)},
        {Lesson::Brake,
         false,
         {InTheAir(40, 60, 100), InTheAir(62, -30, 12)},
         InTheAir(64, 20, 12),
         "brake! the nose is too high",
         "key A or \u2190",
         InTheAir(66, 20, 12, true)},
        {Lesson::TopSpeed,
         false,
         {AtTopSpeed(12), Standing(100)},
         AtTopSpeed(100),
         "top speed: brake to lift again",
         "key A or \u2190",
         AtTopSpeed(100, true)},
        {Lesson::Lanes,
         true,
         {InLane(0, 15)},
         InLane(0),
         "change lanes to pass the cars",
         "keys \u2191 \u2193 or W S",
         InLane(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        e.prefs().DeleteKey(RideLessons::PrefKey(c.lesson));
        LearnAllBut(c.lesson);
        RideLessons& l = Ride(c.freePlay);
        ASSERT_TRUE(l.teaching());
        for (const Reading& r : c.before) {
            Feed(l, r, 0.5);
            EXPECT_EQ(Shown(), "");
        }
        Feed(l, c.matters, 0.5);
        EXPECT_EQ(Shown(), c.words);
        EXPECT_EQ(Control(), c.control);
        EXPECT_EQ(Done(c.lesson), 0);
        Feed(l, c.done);
        EXPECT_EQ(Shown(), "") << "off at once when done";
        EXPECT_EQ(Done(c.lesson), 1);
        Feed(l, c.done, 0.5);
        EXPECT_EQ(Done(c.lesson), 1) << "doing it once is counted once";
    }
}

// Done Needed() times over several rides, a lesson is never shown again; once every lesson of
// a ride is learnt the ride teaches nothing at all.
TEST_F(RideLessonsTest, ALessonDoneOftenEnoughNeverShowsAgain) {
    LearnAllBut(Lesson::Lift);
    for (int ride = 0; ride < RideLessons::Needed(Lesson::Lift); ++ride) {
        SCOPED_TRACE("ride " + std::to_string(ride + 1));
        RideLessons& l = Ride(false);
        ASSERT_TRUE(l.teaching());
        Feed(l, Standing(), 0.5);
        EXPECT_EQ(Shown(), "hold to lift");
        Feed(l, InTheAir(20, 50, 100));  // lifted
        Feed(l, Standing(), 2);
        EXPECT_EQ(Shown(), "") << "only until the front first lifts in a ride";
        EXPECT_EQ(Done(Lesson::Lift), ride + 1);
    }
    EXPECT_TRUE(RideLessons::Learnt(e.prefs(), Lesson::Lift));
    RideLessons& l = Ride(false);
    EXPECT_FALSE(l.teaching());
    Feed(l, Standing(), 1);
    EXPECT_EQ(Shown(), "");

    // Lifting many times in one ride counts each lift, up to what is needed.
    e.prefs().DeleteKey(RideLessons::PrefKey(Lesson::Lift));
    RideLessons& again = Ride(false);
    for (int i = 0; i < 5; ++i) {
        Feed(again, InTheAir(30, 50, 100), 0.2);
        Feed(again, Standing(), 0.2);
    }
    EXPECT_EQ(Done(Lesson::Lift), RideLessons::Needed(Lesson::Lift));
}

// The control is named for the keys, a finger (or the mouse) on the pads, or a gamepad: the
// one the player last played with, following a change while the prompt shows.
TEST_F(RideLessonsTest, ThePromptNamesTheControlLastPlayedWith) {
    const struct {
        InputSource source;
        const char* throttle;
        const char* brake;
        const char* lanes;
    } cases[] = {
        {InputSource::Keys, "key D or \u2192", "key A or \u2190", "keys \u2191 \u2193 or W S"},
        {InputSource::Touch, "the throttle pad", "the brake pad", "the up and down buttons"},
        {InputSource::Gamepad, "the right trigger", "the left trigger", "the D-pad, up or down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throttle);
        for (Lesson l : kAll) e.prefs().DeleteKey(RideLessons::PrefKey(l));
        RideLessons& l = Ride(true);
        Feed(l, Standing(), 0.1, InputSource::Keys);
        Feed(l, Standing(), 0.1, c.source);
        EXPECT_EQ(Control(), c.throttle);
        Feed(l, InTheAir(20, 80, 100), 0.1, c.source);
        Feed(l, InTheAir(66, 20, 12), 0.1, c.source);
        EXPECT_EQ(Shown(), "brake! the nose is too high");
        EXPECT_EQ(Control(), c.brake);
        Feed(l, InTheAir(66, 20, 12, true), kFrame, c.source);
        Feed(l, InLane(0), 2, c.source);
        EXPECT_EQ(Shown(), "change lanes to pass the cars");
        EXPECT_EQ(Control(), c.lanes);
    }
}

// A climbing nose past the mark takes the prompt from "let go" at once; a lesson that stops
// mattering stays a moment to be read; a pause hides the prompt.
TEST_F(RideLessonsTest, TheMostPressingLessonWinsAndAPromptStaysToBeRead) {
    RideLessons& l = Ride(false);
    Feed(l, InTheAir(20, 80, 100));
    Feed(l, InTheAir(45, 60, 100), 0.1);
    EXPECT_EQ(Shown(), "let go near the mark");
    Feed(l, InTheAir(63, 40, 100));
    EXPECT_EQ(Shown(), "brake! the nose is too high") << "at once, however young the other";
    Feed(l, InTheAir(58, -40, 100), 1.0);
    EXPECT_EQ(Shown(), "brake! the nose is too high") << "still readable a second later";
    Feed(l, InTheAir(50, -40, 100), 0.3);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Done(Lesson::Brake), 0) << "the nose came down without the brake";

    Feed(l, InTheAir(66, 20, 12), 0.2);
    EXPECT_EQ(Shown(), "brake! the nose is too high");
    Reading paused = InTheAir(66, 20, 12);
    paused.riding = false;
    Feed(l, paused);
    EXPECT_EQ(Shown(), "");
}

// Only the first three levels of the first chapter and free play teach; a ride whose lessons
// are all learnt (the lane change counts in free play alone) teaches nothing.
TEST_F(RideLessonsTest, TheFirstLevelsAndFreePlayTeach) {
    const struct {
        const char* what;
        int chapter, level;
        bool freePlay;
        std::vector<Lesson> learnt;
        bool teaches;
    } cases[] = {
        {"chapter 1, level 1", 0, 0, false, {}, true},
        {"chapter 1, level 3", 0, 2, false, {}, true},
        {"chapter 1, level 4", 0, 3, false, {}, false},
        {"chapter 2, level 1", 1, 0, false, {}, false},
        {"free play", 1, 0, true, {}, true},
        {"level 1 with all but the lanes learnt",
         0,
         0,
         false,
         {Lesson::Lift, Lesson::LetGo, Lesson::Brake, Lesson::TopSpeed},
         false},
        {"free play with all but the lanes learnt",
         0,
         0,
         true,
         {Lesson::Lift, Lesson::LetGo, Lesson::Brake, Lesson::TopSpeed},
         true},
        {"free play with everything learnt",
         0,
         0,
         true,
         {kAll[0], kAll[1], kAll[2], kAll[3], kAll[4]},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Lesson l : kAll) e.prefs().DeleteKey(RideLessons::PrefKey(l));
        for (Lesson l : c.learnt) Learn(l);
        RideLessons& l =
            Ride(c.freePlay, Record([&](::Save& s) {
                     s.chapters = {run_test::Progress(0, true, run_test::Levels(10, 10)),
                                   run_test::Progress(1, true, run_test::Levels(1, 0))};
                     s.chapterSel = c.chapter;
                     s.levelSel = c.level;
                 }));
        EXPECT_EQ(l.teaching(), c.teaches);
        Feed(l, InLane(0), 0.2);
        EXPECT_EQ(Shown().empty(), !c.teaches);
    }
}

// The counts live in the preferences as numbers; an unreadable one counts as not done, one
// beyond what is needed as learnt.
TEST_F(RideLessonsTest, TheCountsAreKeptInThePreferences) {
    const struct {
        const char* kept;
        int done;
    } cases[] = {{"0", 0}, {"2", 2}, {"3", 3}, {"17", 3}, {"-4", 0}, {"lots", 0}};
    for (const auto& c : cases) {
        e.prefs().SetString(RideLessons::PrefKey(Lesson::Brake), c.kept);
        EXPECT_EQ(Done(Lesson::Brake), c.done) << c.kept;
    }
    e.prefs().SetString(RideLessons::PrefKey(Lesson::Lift), "1");
    RideLessons& l = Ride(false);
    Feed(l, InTheAir(20, 50, 100));
    EXPECT_EQ(e.prefs().GetString(RideLessons::PrefKey(Lesson::Lift)), "2");
    bp::Prefs reread(e.prefs().path(), e.log());
    EXPECT_EQ(RideLessons::Done(reread, Lesson::Lift), 2) << "written to the file";
}

// With no lesson to give, the prompt's place carries the hint while riding; a lesson takes it.
TEST_F(RideLessonsTest, TheHintShowsWhenNoLessonDoes) {
    RideLessons& l = Ride(false, Record([](::Save& s) { s.levelSel = 5; }));
    ASSERT_FALSE(l.teaching());
    l.SetHint("Top speed, no lift left");
    Frames(2);
    EXPECT_EQ(Shown(), "") << "no bike: no ride";
    for (Lesson x : kAll) e.prefs().DeleteKey(RideLessons::PrefKey(x));
    RideLessons& t = Ride(false);
    t.SetHint("Top speed, no lift left");
    Feed(t, InTheAir(20, 50, 100), 2);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Control(), "Top speed, no lift left") << "in the smaller words";
    EXPECT_TRUE(e.Find("LessonPrompt")->activeSelf());
    Feed(t, AtTopSpeed(100));
    EXPECT_EQ(Shown(), "top speed: brake to lift again");
    t.SetHint("");
    Feed(t, AtTopSpeed(100, true));
    Feed(t, Standing(), 0.1);
    EXPECT_FALSE(e.Find("LessonPrompt")->activeSelf());
}

}  // namespace
