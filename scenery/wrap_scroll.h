#pragma once

#include "engine/component.h"

class FWPref;
class frontWheel;

// The wrap-around layers: each lives on a fixed scene object that moves left with the bike's
// speed and, once at or past its left limit, jumps to its restart x. Order within a frame:
// refresh the speed, wrap, move.
class WrapScroll : public bp::Component {
  public:
    FWPref* frontWheel = nullptr;  // the drive controller, found on start by tag "FW"
    float speed = 0;               // km/h, copied from frontWheel every frame

    void Start() override;
    void Update() override;

    virtual float LeftLimit() const = 0;
    virtual float RestartX() const = 0;
    virtual float Factor() const { return 1; }

  private:
    bool warned_ = false;
};

// A layer whose limits and parallax factor are set in the scene.
class FenceScroll final : public WrapScroll {
  public:
    float coef = 1;   // parallax factor
    float start = 0;  // restart x
    float end = 0;    // left limit x

    float LeftLimit() const override { return end; }
    float RestartX() const override { return start; }
    float Factor() const override { return coef; }
};

// Lamp posts.
class FonarScroll final : public WrapScroll {
  public:
    float LeftLimit() const override { return -75; }
    float RestartX() const override { return 75; }
};

class GrassScroll final : public WrapScroll {
  public:
    float LeftLimit() const override { return -92.02f; }
    float RestartX() const override { return 97.7f; }
};

// Poles (and the wires between them), at their own parallax factor.
class OporaScroll final : public WrapScroll {
  public:
    float coef = 1;  // parallax factor

    float LeftLimit() const override { return -75; }
    float RestartX() const override { return 75; }
    float Factor() const override { return coef; }
};

// Road markings.
class RazmtkaScroll final : public WrapScroll {
  public:
    float LeftLimit() const override { return -100; }
    float RestartX() const override { return 100; }
};

// Road markings that follow the simpler drive script instead of the drive controller; that
// script's speed never falls below 50, so this layer never stands still.
class RazmtkaScroll2 final : public bp::Component {
  public:
    ::frontWheel* frontWheel = nullptr;  // set in the scene; no lookup
    float speed = 0;                     // km/h, copied every frame

    static constexpr float kLeftLimit = -30;
    static constexpr float kRestartX = 130;

    void Start() override;
    void Update() override;
};
