/*
 * Teaches riding with prompts chosen from what the bike is doing now. Update takes a reading of
 * the wheel, pedals, lane and balance mark and hands it to Follow while lessons are being taught.
 * Follow compares it with the previous reading to credit what the player did, has Did store the
 * count, and asks Wants in order of urgency what to show. Display rewrites the texts only when
 * something shown has changed. A hint from SetHint gets the prompt when no lesson holds it and the
 * ride is running.
 */
#include "run/ride_lessons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/save_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "localization/localization_manager.h"
#include "platform/prefs.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "run/balance_gauge.h"
#include "traffic/road_up_down.h"

namespace {

using Lesson = RideLessons::Lesson;

// The most pressing first: a climbing nose is about to end the run.
constexpr Lesson kByUrgency[] = {Lesson::Brake, Lesson::TopSpeed, Lesson::LetGo, Lesson::Lift,
                                 Lesson::Lanes};

int Index(Lesson l) { return static_cast<int>(l); }

// Place in kByUrgency: lower is more pressing.
long Rank(int lesson) {
    // Brake gives 0 and Lanes 4; a lesson added to the enum needs a place in the list too, or it
    // ranks behind them all.
    return std::find(std::begin(kByUrgency), std::end(kByUrgency), static_cast<Lesson>(lesson)) -
           std::begin(kByUrgency);
}

// Smoothing of the pitch rate, so the rounding of a frame's angle does not flicker a prompt.
constexpr float kRateSeconds = 0.08f;

}  // namespace

// These strings are the keys the counts are saved under; renaming one makes players start that
// lesson again.
const char* RideLessons::PrefKey(Lesson l) {
    switch (l) {
        case Lesson::Lift:
            return "LessonLift";
        case Lesson::LetGo:
            return "LessonLetGo";
        case Lesson::Brake:
            return "LessonBrake";
        case Lesson::TopSpeed:
            return "LessonTopSpeed";
        case Lesson::Lanes:
            return "LessonLanes";
    }
    return "";
}

int RideLessons::Needed(Lesson l) { return l == Lesson::TopSpeed ? 2 : 3; }

// Text that is not a number reads as 0, and the count is held to the range the lesson uses: a
// stored 9 becomes 3 for Lift.
int RideLessons::Done(const bp::Prefs& prefs, Lesson l) {
    const std::string v = prefs.GetString(PrefKey(l), "0");
    const int n = std::atoi(v.c_str());
    return std::clamp(n, 0, Needed(l));
}

void RideLessons::Start() {
    lang_ = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    lanes_ = engine().FindComponentWithTag<RoadUpDown>("BikeCNTRL");
    for (int i = 0; i < kLessons; ++i) done_[i] = Done(engine().prefs(), static_cast<Lesson>(i));
    teaching_ = freePlay;
    if (!freePlay) {
        const auto* sv = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
        teaching_ = sv && sv->sv.chapterSel == 0 && sv->sv.levelSel < kTeachingLevels;
    }
    bool left = false;
    // Lanes counts as left only in free play, because Wants refuses it elsewhere; otherwise
    // teaching would stay on for a lesson that cannot show.
    for (int i = 0; i < kLessons; ++i)
        if ((freePlay || static_cast<Lesson>(i) != Lesson::Lanes) &&
            done_[i] < Needed(static_cast<Lesson>(i)))
            left = true;
    teaching_ = teaching_ && left;
    Write({}, {});
}

// Fails until the wheel and its body exist, so the caller must not use the reading on false. It
// also carries the smoothed pitch rate from frame to frame, so it is meant to run once a frame.
bool RideLessons::Read(Reading& r) {
    if (!wheel_)
        wheel_ = engine().FindComponentWithTag<FWPref>("FW");  // cloned after the scene starts
    if (!wheel_ || !wheel_->motoBody) return false;
    if (!gauge_) gauge_ = engine().FindObjectOfType<BalanceGauge>();
    const float dt = engine().time().deltaTime;
    r.riding = engine().timeScale() > 0 && dt > 0;
    // Brings the angle into -180..180: 350 becomes -10, a nose slightly down.
    r.pitch = static_cast<float>(std::remainder(wheel_->motoBody->rotation(), 360.0));
    if (pitchKnown_ && dt > 0) {
        const float now = (r.pitch - lastPitch_) / dt;
        // A frame of 0.02 s moves the rate a quarter of the way to the new value; the cap at 1
        // keeps a frame longer than kRateSeconds from overshooting.
        pitchRate_ += (now - pitchRate_) * std::min(1.0f, dt / kRateSeconds);
    }
    // A frame of no length keeps the old pitch, so a change made in it still counts in the next
    // rate.
    if (dt > 0 || !pitchKnown_) lastPitch_ = r.pitch;
    pitchKnown_ = true;
    r.pitchRate = pitchRate_;
    r.frontDown = wheel_->onGround;
    r.gas = wheel_->gas ? wheel_->gas->gas : 0;
    r.braking = wheel_->brake && wheel_->brake->brake > 0;
    r.potencial = wheel_->potencial;
    r.speed = wheel_->speed;
    // -1 stands for an unknown lane; the lane checks skip it.
    r.lane = lanes_ ? lanes_->line : -1;
    if (gauge_) r.mark = gauge_->balancePoint();
    return true;
}

void RideLessons::Update() {
    Reading r;
    const bool known = Read(r);
    const double now = engine().time().time;
    const bp::InputSource source = engine().input().lastSource();
    if (known && teaching_)
        Follow(r, now, source);
    else
        Display(-1, source, now, known && r.riding);
}

bool RideLessons::Wants(Lesson l, const Reading& r) const {
    if (done_[Index(l)] >= Needed(l)) return false;
    switch (l) {
        case Lesson::Lift:
            return !liftedThisRide_;
        case Lesson::LetGo:
            // The window runs from kApproach below the mark to kPastMark above it, where the Brake
            // lesson takes over.
            return frontUp_ && r.gas > kNeutralGas && r.pitch > r.mark - kApproach &&
                   r.pitch <= r.mark + kPastMark && r.pitchRate > 0;
        case Lesson::Brake:
            // Past the window a rising nose is enough; a nose that has stopped rising calls for
            // the brake only beyond kNearMark.
            return !r.frontDown && !r.braking && r.pitch > r.mark + kPastMark &&
                   (r.pitchRate > 0 || r.pitch > r.mark + kNearMark);
        case Lesson::TopSpeed:
            return r.frontDown && r.potencial < kTopSpeedPotencial && r.gas > kNeutralGas &&
                   !r.braking;
        case Lesson::Lanes:
            return freePlay && r.lane >= 0 && r.speed > kLaneSpeed && !changedLane_;
    }
    return false;
}

// Credits one success and saves it at once, so leaving the ride does not lose it. Further
// successes are ignored once the lesson has its full count.
void RideLessons::Did(Lesson l) {
    int& n = done_[Index(l)];
    if (n >= Needed(l)) return;
    ++n;
    engine().prefs().SetString(PrefKey(l), std::to_string(n));
    if (shown_ == Index(l)) doneShown_ = true;  // off the screen at once
}

void RideLessons::Follow(const Reading& r, double now, bp::InputSource source) {
    if (!teaching_) return;
    if (!r.riding) {
        // Paused, crashed or over: nothing to teach over a panel.
        Display(-1, source, now, false);
        return;
    }
    // What the player did.
    if (!r.frontDown && r.pitch > kLiftedAt && !frontUp_) {
        // frontUp_ holds until the front is down again, so one wheelie credits one lift however
        // long it lasts.
        frontUp_ = liftedThisRide_ = true;
        Did(Lesson::Lift);
    }
    if (r.frontDown) frontUp_ = false;
    // Only the frame in which the throttle closes counts, not the time it stays closed.
    const bool letGo = lastGas_ > kNeutralGas && r.gas <= kNeutralGas;
    if (letGo && frontUp_ && std::abs(r.pitch - r.mark) <= kNearMark) Did(Lesson::LetGo);
    const bool braked = r.braking && !lastBraking_;
    if (braked && !r.frontDown && r.pitch > r.mark + kPastMark) Did(Lesson::Brake);
    if (braked && r.frontDown && r.potencial < kTopSpeedPotencial) Did(Lesson::TopSpeed);
    // Both lanes must be known, so the first lane read is not taken for a change.
    if (r.lane >= 0 && lastLane_ >= 0 && r.lane != lastLane_) {
        changedLane_ = true;
        Did(Lesson::Lanes);
    }
    // Stored after the comparisons above, which need the previous frame's values.
    lastGas_ = r.gas;
    lastBraking_ = r.braking;
    lastLane_ = r.lane;

    // What to say: the most pressing lesson that matters now. The one on screen stays a
    // moment so it can be read, unless it was done or something more pressing comes.
    int want = -1;
    for (Lesson l : kByUrgency)
        if (Wants(l, r)) {
            want = Index(l);
            break;
        }
    const bool young = shown_ >= 0 && !doneShown_ && now - shownSince_ < kMinSeconds;
    // With Lift on screen, Brake replaces it at once, while Lanes, or no lesson at all, waits
    // until kMinSeconds have passed.
    if (young && (want < 0 || Rank(want) > Rank(shown_))) want = shown_;
    Display(want, source, now, true);
}

// Only stores the text; the next Display call shows it if the prompt is free.
void RideLessons::SetHint(const std::string& text) {
    if (text == hint_) return;
    hint_ = text;
    hintChanged_ = true;
}

void RideLessons::Display(int lesson, bp::InputSource source, double now, bool riding) {
    const bool hint = lesson < 0 && riding && !hint_.empty();
    // The input source matters only to a lesson, whose control text depends on it. A hint is
    // rewritten when its own text changed.
    const bool same = lesson == shown_ && (lesson < 0 || source == shownFor_) &&
                      hint == hintShown_ && !(hint && hintChanged_);
    if (same) return;
    // Changing from keys to gamepad renames the control but does not restart the lesson's minimum
    // time.
    if (lesson != shown_) {
        shownSince_ = now;
        doneShown_ = false;
    }
    shown_ = lesson;
    shownFor_ = source;
    hintShown_ = hint;
    hintChanged_ = false;
    if (lesson < 0) {
        Write({}, hint ? hint_ : std::string());  // a hint, in the smaller words
        return;
    }
    const Lesson l = static_cast<Lesson>(lesson);
    // Brake and TopSpeed both fall through to the brake control.
    const Control c = l == Lesson::Lift || l == Lesson::LetGo ? Control::Throttle
                      : l == Lesson::Lanes                    ? Control::Lanes
                                                              : Control::Brake;
    Write(Headline(l), ControlName(c, source));
}

void RideLessons::Write(const std::string& head, const std::string& ctrl) {
    if (headline) headline->SetText(head);
    if (control) control->SetText(ctrl);
    // With both texts empty the whole prompt is hidden, which also covers a scene without a
    // localization manager.
    if (prompt) prompt->SetActive(!head.empty() || !ctrl.empty());
}

std::string RideLessons::Headline(Lesson l) const {
    if (!lang_) return {};
    switch (l) {
        case Lesson::Lift:
            return lang_->GetLocalizedValue("TEACH LIFT");
        case Lesson::LetGo:
            return lang_->GetLocalizedValue("TEACH LET GO");
        case Lesson::Brake:
            return lang_->GetLocalizedValue("TEACH BRAKE");
        case Lesson::TopSpeed:
            return lang_->GetLocalizedValue("TEACH TOP SPEED");
        case Lesson::Lanes:
            return lang_->GetLocalizedValue("TEACH LANES");
    }
    return {};
}

std::string RideLessons::ControlName(Control c, bp::InputSource source) const {
    if (!lang_) return {};
    using bp::InputSource;
    switch (c) {
        case Control::Throttle:
            if (source == InputSource::Keys) return lang_->GetLocalizedValue("THROTTLE KEYS");
            if (source == InputSource::Gamepad) return lang_->GetLocalizedValue("THROTTLE GAMEPAD");
            // A source that is neither keys nor gamepad, such as touch, gets the on-screen
            // control's name.
            return lang_->GetLocalizedValue("THROTTLE PAD");
        case Control::Brake:
            if (source == InputSource::Keys) return lang_->GetLocalizedValue("BRAKE KEYS");
            if (source == InputSource::Gamepad) return lang_->GetLocalizedValue("BRAKE GAMEPAD");
            return lang_->GetLocalizedValue("BRAKE PAD");
        case Control::Lanes:
            if (source == InputSource::Keys) return lang_->GetLocalizedValue("LANE KEYS");
            if (source == InputSource::Gamepad) return lang_->GetLocalizedValue("LANE GAMEPAD");
            return lang_->GetLocalizedValue("LANE BUTTONS");
    }
    return {};
}
