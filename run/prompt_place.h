#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "run/bike_reach.h"

// Keeps a prompt on the ride's HUD where it covers nothing drawn there (bars, labels, dials,
// pads, buttons) nor the bike at any pitch in any lane: the first band from the top down with
// room beside the HUD's pieces for its texts at (nearly) full size, as near `preferredX` as
// that room allows; where no band has that room, the widest box of any band, the texts
// shrinking with it but never below `minSize` reference units nor `minPx` pixels. Its texts stack
// top down, each as tall as its lines. The object is a direct child of its canvas; it is placed
// again every frame it shows.
class PromptPlace final : public bp::Component {
  public:
    std::vector<bp::Text*> lines;  // scene-set, top down; each on a child of this object
    float preferredX = 0;          // reference units right of the canvas's middle
    float maxWidth = 1300;         // reference units
    float minSize = 36;            // the least a text may shrink to, in reference units ...
    float minPx = 13;              // ... and in pixels
    float gap = 10;                // reference units kept clear all round

    void Start() override;
    void Update() override;

    // Where it went, in screen pixels (y up).
    const bp::Rect& placed() const { return placed_; }
    // The bike's reach at any pitch short of a crash, in screen pixels; empty until the bike
    // is known.
    const bp::Rect& bikeZone() const { return bikeZone_; }

    // The box of `height` x `width` pixels in `screen` clear of `taken`: in the first band from
    // the top with room for nearly all of it, nearest `preferredX`; else the widest of at least
    // `least` pixels in any band. False when there is none. `blocked` is working storage.
    static bool FindSpot(const std::vector<bp::Rect>& taken, const bp::Rect& screen, float height,
                         float width, float least, float preferredX, float step,
                         std::vector<bp::Vec2>& blocked, bp::Rect* out);

  private:
    void Gather(const bp::Rect& screen);

    BikeReach bike_;
    bp::Rect placed_, bikeZone_;
    std::vector<bp::Rect> taken_;
    std::vector<bp::Vec2> blocked_;
};
