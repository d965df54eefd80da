#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace bp {
class Button;
class GameObject;
}  // namespace bp
class FWPref;

// The lane changer, on the object tagged "BikeCNTRL": holds the bike's lane (0 nearest to 3
// farthest), slides the bike's root toward the lane in every physics step, and sizes, enables
// and hides the two lane buttons.
class RoadUpDown final : public bp::Component {
  public:
    bp::GameObject* bike = nullptr;  // the bike's root, found on start by tag "BikeOnRoad"
    int32_t line = 0;                // the bike's lane; scene-set start
    bp::Button* up = nullptr;        // scene-set
    bp::Button* down = nullptr;      // scene-set
    float height = 0;                // lane button height, pixels: 0.2 of the screen height
    bp::Vec3 targetPoint;            // where the bike is heading
    FWPref* frontWheel = nullptr;    // found on start by tag "FW"

    // The bike's root in each lane, world units.
    static constexpr std::array<bp::Vec3, 4> kLanes{
        bp::Vec3{-5, -15, 0}, bp::Vec3{-5, -10.5f, 0}, bp::Vec3{-5, -4.5f, 0}, bp::Vec3{-5, 0, 0}};
    static constexpr float kMinSpeed = 20;      // km/h: lanes change only above it
    static constexpr float kSlideDivisor = 150;  // km/h per world unit of slide in one step

    void Start() override;
    void FixedUpdate() override;

    void Up();
    void Down();
    void LineChange();

  private:
    float Speed() const;
};
