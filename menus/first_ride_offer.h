#pragma once

#include <functional>

#include "engine/component.h"

namespace bp {
class GameObject;
class Prefs;
}  // namespace bp

// The first time Play is pressed, by a player who has won nothing yet: a small choice between
// the tutorial's slides ("How to ride") and riding at once ("Just play"). Asked once on a
// device and never again, nor once the slides have been opened from the menu (a preference:
// the save record keeps its own fields). Slides opened from here lead on to the ride.
class FirstRideOffer final : public bp::Component {
  public:
    static constexpr const char* kKey = "FirstRideOffer";

    bp::GameObject* panel = nullptr;  // scene-set: the choice
    std::function<void()> play;       // scene-set: what Play does
    std::function<void()> slides;     // scene-set: opens the tutorial

    void Start() override;
    // Play pressed: asks the first time, plays otherwise.
    void Play();
    void HowToRide();
    void JustPlay();
    bool asking() const;

    // The slides are opening: whether they were asked for from the offer (then they lead on to
    // the ride); true once only.
    static bool TakeSlidesThenPlay(bp::Prefs& prefs);

  private:
    bool Due() const;
};
