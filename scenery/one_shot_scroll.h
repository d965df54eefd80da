#pragma once

#include <cstdint>

#include "engine/component.h"

class FWPref;
class Houses;
class Objects;
class Objects2;

// The one-shot layers: each lives on a clone that a chain spawner made at x = 100. It moves
// left with the bike's speed, asks for one successor the first time it is left of its
// threshold, and destroys itself once at or past x = -100. Order within a frame: refresh the
// speed, destroy check, threshold check, move (so a clone that passes both in one frame still
// asks for its successor).
class OneShotScroll : public bp::Component {
  public:
    FWPref* frontWheel = nullptr;  // the drive controller, found on start by tag "FW"
    float speed = 0;               // km/h, copied from frontWheel every frame
    float speedCf = 1;             // parallax factor
    int32_t count = 1;             // 1 until the threshold is first passed, then 0

    static constexpr float kDestroyX = -100;

    void Start() override;
    void Update() override;

    virtual int32_t Threshold() const = 0;

  protected:
    // Passing the threshold: request the successor, if this member feeds a chain.
    virtual void Passed() {}

  private:
    bool warned_ = false;
};

// A house of the "BS" chain.
class ScrollHouse final : public OneShotScroll {
  public:
    int32_t plotnstDomov = 0;  // x below which the successor is requested
    Houses* hs = nullptr;      // found on start by tag "BS"

    void Start() override;
    int32_t Threshold() const override { return plotnstDomov; }

  protected:
    void Passed() override;
};

// Like ScrollHouse, but passing the threshold only clears `count`.
class ScrollHouse1 final : public OneShotScroll {
  public:
    int32_t plotnstDomov = 0;
    Houses* hs = nullptr;  // still looked up on start by tag "BS", never called

    void Start() override;
    int32_t Threshold() const override { return plotnstDomov; }
};

// A lone one-shot scroller that feeds no chain (spawned lamps, single props).
class ScrollHouse2 final : public OneShotScroll {
  public:
    int32_t plotnstDomov = 0;

    int32_t Threshold() const override { return plotnstDomov; }
};

// A roadside object of the "OS" chain.
class ScrollObject final : public OneShotScroll {
  public:
    int32_t plotnst = 0;     // x below which the successor is requested
    Objects* obj = nullptr;  // found on start by tag "OS"

    void Start() override;
    int32_t Threshold() const override { return plotnst; }

  protected:
    void Passed() override;
};

// A roadside object of the "OS2" chain.
class ScrollObject2 final : public OneShotScroll {
  public:
    int32_t plotnst = 0;
    Objects2* obj = nullptr;  // found on start by tag "OS2"

    void Start() override;
    int32_t Threshold() const override { return plotnst; }

  protected:
    void Passed() override;
};
