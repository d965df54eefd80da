#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/input.h"

namespace bp {
class GameObject;
class Prefs;
class Text;
}  // namespace bp
class BalanceGauge;
class FWPref;
class LocalizationManager;
class RoadUpDown;

// Short prompts that teach the ride while it happens, on the first levels of the first chapter
// and in free play: hold the throttle to lift the front, let go near the balance gauge's mark,
// brake when the nose climbs past the mark (at speed a closed throttle barely pulls it down),
// brake at top speed to lift again and, in free play, change lanes. A lesson shows when it
// matters until the player has done it Needed() times, counted in the preferences (the save
// record keeps its own fields), and never after. The prompt names the control of what the
// player last played with. While no lesson shows, the prompt's place may carry a hint.
class RideLessons final : public bp::Component {
  public:
    enum class Lesson : uint8_t { Lift, LetGo, Brake, TopSpeed, Lanes };
    static constexpr int kLessons = 5;

    // What the lessons watch, once a frame step.
    struct Reading {
        bool riding = true;     // the ride runs: not paused, crashed or over
        float pitch = 0;        // degrees, nose up positive, -180..180
        float pitchRate = 0;    // degrees per second, nose up positive
        bool frontDown = true;  // the front wheel touches the ground
        float gas = 0;          // the throttle pad, 0..100
        bool braking = false;   // the brake pad is held
        float potencial = 1;    // the drive's headroom, 0 at top speed
        float speed = 0;        // km/h
        int lane = -1;          // free play: the bike's lane
        float mark = 60;        // the balance gauge's mark, degrees nose up
    };

    // Scene-set.
    bp::GameObject* prompt = nullptr;  // shown while there is something to say
    bp::Text* headline = nullptr;      // what to do
    bp::Text* control = nullptr;       // with which control
    bool freePlay = false;             // every free ride teaches, the lane change too

    static constexpr int kTeachingLevels = 3;  // of the first chapter
    static constexpr float kNeutralGas = 35;   // the drive neither lifts nor pulls below this
    static constexpr float kLiftedAt = 12;     // degrees: the front is up
    static constexpr float kNearMark = 10;     // degrees either side of the mark
    static constexpr float kApproach = 25;     // degrees under the mark where "let go" shows
    static constexpr float kPastMark = 2;      // degrees over the mark where "brake" shows
    static constexpr float kTopSpeedPotencial = 0.05f;
    static constexpr float kLaneSpeed = 20;     // km/h: the lane buttons work above it
    static constexpr double kMinSeconds = 1.2;  // a prompt stays at least this long

    static const char* PrefKey(Lesson l);
    static int Needed(Lesson l);
    static int Done(const bp::Prefs& prefs, Lesson l);  // times done so far
    static bool Learnt(const bp::Prefs& prefs, Lesson l) { return Done(prefs, l) >= Needed(l); }

    void Start() override;
    void Update() override;
    // One frame step's teaching from its reading; `now` in seconds of game time.
    void Follow(const Reading& r, double now, bp::InputSource source);
    // Words for the prompt's place while no lesson shows; empty: none.
    void SetHint(const std::string& text);

    bool teaching() const { return teaching_; }
    // The lesson on screen, or -1.
    int showing() const { return shown_; }

  private:
    enum class Control : uint8_t { Throttle, Brake, Lanes };
    bool Wants(Lesson l, const Reading& r) const;
    void Did(Lesson l);
    // Puts a lesson (or, for -1 while riding, the hint, or nothing) on the prompt.
    void Display(int lesson, bp::InputSource source, double now, bool riding);
    void Write(const std::string& head, const std::string& ctrl);
    std::string Headline(Lesson l) const;
    std::string ControlName(Control c, bp::InputSource source) const;
    bool Read(Reading& r);

    bool teaching_ = false;
    LocalizationManager* lang_ = nullptr;
    FWPref* wheel_ = nullptr;
    BalanceGauge* gauge_ = nullptr;
    RoadUpDown* lanes_ = nullptr;
    std::array<int, kLessons> done_{};  // as kept in the preferences
    std::string hint_;

    int shown_ = -1;
    bp::InputSource shownFor_ = bp::InputSource::Keys;
    bool hintShown_ = false, hintChanged_ = false;
    bool doneShown_ = false;  // the lesson on screen has just been done
    double shownSince_ = 0;
    bool frontUp_ = false, liftedThisRide_ = false, changedLane_ = false;
    float lastGas_ = 0, lastPitch_ = 0, pitchRate_ = 0;
    bool lastBraking_ = false, pitchKnown_ = false;
    int lastLane_ = -1;
};
