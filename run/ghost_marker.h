#pragma once

#include <string>

#include "engine/component.h"
#include "run/bike_reach.h"
#include "run/ghost.h"

namespace bp {
class GameObject;
class Text;
}  // namespace bp

// A small marker at the view's edge while a ghost is out of view: at the right edge when its
// run is ahead, at the left when it is behind, with how many metres it leads or lags. It
// stands at the rider's height, or under or over the bike's reach where the bike comes near
// that edge (a narrow screen), so it never covers the bike; under the other ghost's marker when
// both stand on one side.
class GhostMarker final : public bp::Component {
  public:
    // Scene-set.
    bp::GameObject* marker = nullptr;  // shown while the ghost is out of view
    bp::Text* title = nullptr;         // "Best run" with an arrow toward it
    bp::Text* lead = nullptr;          // "+23 m"
    float atHeight = -11;              // world y it stands at
    float edge = 20;                   // reference units from the view's edge
    float gap = 12;                    // reference units kept from the bike's reach
    Ghost::Kind kind = Ghost::Kind::Own;
    const char* titleKey = "BEST RUN";
    const GhostMarker* above = nullptr;  // the other ghost's marker, placed first

    Ghost* ghost = nullptr;  // found on start: the ghost of `kind`

    void Start() override;
    void Update() override;

    bool showing() const;
    bool ahead() const { return ahead_; }
    // The marker's centre, pixels from the bottom edge, as last placed.
    float centreY() const { return y_; }

  private:
    void Side(bool ahead);
    void Height();
    BikeReach bike_;
    std::string name_;  // the localized "Best run"
    std::string metres_ = "m";
    int shownLead_ = 0;
    float y_ = 0;
    bool ahead_ = true, sided_ = false, leadShown_ = false;
};
