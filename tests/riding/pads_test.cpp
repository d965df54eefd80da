#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/pad_keyboard.h"
#include "scenes/ride_pieces.h"
#include "tests/riding/ride_fixture.h"

namespace {

using bp::PointerPhase;
using bp::Vec2;

// Two pads on a canvas in a screen of the given size, driven by pointer events.
class Pads {
  public:
    explicit Pads(int w = 1280, int h = 720)
        : dir_(ride_test::FreshDir("pads")), e(ride_test::ScreenConfig(w, h, dir_)) {
        e.log().SetEcho(false);
        pads = bp::build::MakeRidePads(e);
        e.Frame(ride_test::kFrame);
    }
    float H() const { return static_cast<float>(e.screenHeight()); }
    // Sends pointer events and lets a frame deliver them.
    void Send(int id, PointerPhase ph, Vec2 at) {
        e.input().PushPointer(id, ph, at);
        e.Frame(ride_test::kFrame);
    }
    Vec2 GasCentre() const {
        return pads.gas->gameObject().GetComponent<bp::UiRect>()->ScreenRect().Center();
    }
    Vec2 BrakeCentre() const {
        return pads.brake->gameObject().GetComponent<bp::UiRect>()->ScreenRect().Center();
    }

  private:
    std::string dir_;

  public:
    bp::Engine e;
    bp::build::RidePads pads;
};

TEST(PadsTest, StartSizesBothPadsSquareInScreenPixels) {
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}}) {
        Pads p(w, h);
        const bp::Rect gas = p.pads.gas->gameObject().GetComponent<bp::UiRect>()->ScreenRect();
        const bp::Rect brake = p.pads.brake->gameObject().GetComponent<bp::UiRect>()->ScreenRect();
        EXPECT_NEAR(gas.w, 0.7f * h, 0.01f) << w << "x" << h;
        EXPECT_NEAR(gas.h, 0.7f * h, 0.01f);
        EXPECT_NEAR(brake.w, 0.4f * h, 0.01f);
        EXPECT_NEAR(brake.h, 0.4f * h, 0.01f);
        EXPECT_FLOAT_EQ(p.pads.gas->height, 0.7f * h);
        EXPECT_FLOAT_EQ(p.pads.gas->coef, (0.7f * h - 50) / 100);
        EXPECT_FLOAT_EQ(p.pads.brake->coef, (0.4f * h - 50) / 100);
        EXPECT_NEAR(gas.y + gas.h, h, 0.01f);  // the throttle's top edge on the screen's top
        // A full brake drag ends above the bottom of the screen.
        EXPECT_GT(p.pads.brake->AnchorScreenY() - 200 * p.pads.brake->coef, 0);
    }
}

TEST(PadsTest, ThrottleFollowsTheFingerFromTheZeroLine) {
    Pads p;  // 1280 x 720: zero line at 670, coef 4.54
    DragDrop& g = *p.pads.gas;
    const float x = p.GasCentre().x;
    const float zero = p.H() - 50;
    struct Step {
        PointerPhase phase;
        float y;
        float gas;
    };
    const std::vector<Step> steps = {
        {PointerPhase::Down, zero - 10 * g.coef, 10},  // a press sets the value
        {PointerPhase::Move, zero - 50 * g.coef, 50},  // dragging follows it
        {PointerPhase::Move, 0.3f * p.H(), 100},       // full at 0.3 H
        {PointerPhase::Move, 5, 100},                  // and never more
        {PointerPhase::Move, zero, 0},                 // at the zero line: 0 at once
        {PointerPhase::Move, p.H() - 10, 0},           // above it: 0
        {PointerPhase::Move, zero - 20 * g.coef, 20},  // back down: up again, no new press
        {PointerPhase::Up, zero - 20 * g.coef, 0},
    };
    for (const Step& s : steps) {
        p.Send(7, s.phase, {x, s.y});
        EXPECT_NEAR(g.gas, s.gas, 1e-3f) << "y " << s.y;
        EXPECT_LE(g.gas, 100.0f);
        EXPECT_GE(g.gas, 0.0f);
    }
    EXPECT_FLOAT_EQ(g.gasStart, zero);
}

TEST(PadsTest, APressWithinTheTopBandLeavesTheThrottleAsItWas) {
    Pads p;
    DragDrop& g = *p.pads.gas;
    const float x = p.GasCentre().x;
    p.Send(1, PointerPhase::Down, {x, p.H() - 30});  // in the 50-pixel band
    EXPECT_EQ(g.gas, 0);
    p.Send(1, PointerPhase::Up, {x, p.H() - 30});
    // Set by hand to show that the press keeps, not clears, the value.
    g.gas = 42;
    p.Send(2, PointerPhase::Down, {x, p.H() - 50});  // exactly on the line
    EXPECT_EQ(g.gas, 42);
}

TEST(PadsTest, BrakeIsOnWhileHeldAndTheDragBelowTheAnchorGrades) {
    Pads p;
    DragDropBr& b = *p.pads.brake;
    const float x = p.BrakeCentre().x;
    const float anchor = b.AnchorScreenY();
    // A fresh press lands below the anchor and still starts at 0.
    p.Send(3, PointerPhase::Down, {x, anchor - 40});
    EXPECT_EQ(b.brake, 100);
    EXPECT_EQ(b.sbrake, 0);
    EXPECT_FLOAT_EQ(b.brakeStart, anchor);
    struct Step {
        float y;
        float sbrake;
    };
    const std::vector<Step> drags = {
        {anchor - 60 * b.coef, 60},
        {anchor - 150 * b.coef, 150},
        {anchor - 260 * b.coef, 200},  // capped
        {anchor - 30 * b.coef, 30},
        {anchor + 80, 30},  // back above the anchor: keeps the last value
        {anchor, 30},
    };
    for (const Step& s : drags) {
        p.Send(3, PointerPhase::Move, {x, s.y});
        EXPECT_EQ(b.brake, 100);
        EXPECT_NEAR(b.sbrake, s.sbrake, 1e-3f) << "y " << s.y;
    }
    p.Send(3, PointerPhase::Up, {x, anchor});  // end drag and pointer up: both zero
    EXPECT_EQ(b.brake, 0);
    EXPECT_EQ(b.sbrake, 0);
    p.Send(4, PointerPhase::Down, {x, anchor - 10});
    EXPECT_EQ(b.sbrake, 0);
}

TEST(PadsTest, ReleaseAfterADragZeroesWhicheverEventComesFirst) {
    Pads p;
    DragDrop& g = *p.pads.gas;
    DragDropBr& b = *p.pads.brake;
    g.gas = 70;
    g.OnEndDrag({});
    EXPECT_EQ(g.gas, 0);
    g.gas = 70;
    g.OnPointerUp({});
    EXPECT_EQ(g.gas, 0);
    b.brake = 100;
    b.sbrake = 120;
    b.OnEndDrag({});
    EXPECT_EQ(b.brake + b.sbrake, 0);
    b.brake = 100;
    b.sbrake = 120;
    b.OnPointerUp({});
    EXPECT_EQ(b.brake + b.sbrake, 0);
}

TEST(PadsTest, KeysAndTriggersDriveThePadsThroughPointerEvents) {
    Pads p;
    auto& keys = p.e.CreateObject("Keys").AddComponent<PadKeyboard>();
    struct Case {
        std::vector<bp::Key> held;
        float throttleAxis, brakeAxis;
        float gas, brake, sbrake;
    };
    const std::vector<Case> cases = {
        // The lane keys carry no riding function.
        {{bp::Key::Up}, 0, 0, 0, 0, 0},
        {{bp::Key::Down}, 0, 0, 0, 0, 0},
        {{bp::Key::W, bp::Key::S}, 0, 0, 0, 0, 0},
        {{}, 0, 0, 0, 0, 0},  // no throttle key yet: no idle either
        {{bp::Key::Right}, 0, 0, 100, 0, 0},
        {{}, 0, 0, 12, 0, 0},  // let go: the idle throttle
        {{bp::Key::D}, 0, 0, 100, 0, 0},
        {{bp::Key::Left}, 0, 0, 12, 100, 0},
        {{bp::Key::Left, bp::Key::LeftShift}, 0, 0, 12, 100, 200},
        {{bp::Key::Left}, 0, 0, 12, 100, 0},  // shift let go: a fresh press, no drag
        {{bp::Key::A, bp::Key::RightCtrl}, 0, 0, 12, 100, 95},  // the stoppie drag
        {{bp::Key::A, bp::Key::RightCtrl, bp::Key::RightShift}, 0, 0, 12, 100, 200},
        {{bp::Key::A, bp::Key::RightCtrl}, 0, 0, 12, 100, 95},  // back to the stoppie drag
        {{bp::Key::LeftCtrl}, 0, 0, 12, 0, 0},  // a modifier alone brakes nothing
        {{}, 0.4f, 0, 40, 0, 0},
        {{}, 0.4f, 0.2f, 40, 100, 0},  // a light trigger brakes without a drag
        {{}, 0, 1.0f, 12, 100, 200},
        {{bp::Key::D, bp::Key::A}, 0, 0, 100, 100, 0},
        {{}, 0.05f, 0, 12, 0, 0},  // a trigger below the idle adds nothing
    };
    std::vector<bp::Key> down;
    for (const Case& c : cases) {
        auto has = [](const std::vector<bp::Key>& v, bp::Key k) {
            return std::find(v.begin(), v.end(), k) != v.end();
        };
        for (bp::Key k : down)
            if (!has(c.held, k)) p.e.input().PushKeyUp(k);
        for (bp::Key k : c.held)
            if (!has(down, k)) p.e.input().PushKeyDown(k);
        down = c.held;
        p.e.input().throttleAxis = c.throttleAxis;
        p.e.input().brakeAxis = c.brakeAxis;
        p.e.Frame(ride_test::kFrame);  // keys read, fingers moved
        p.e.Frame(ride_test::kFrame);  // the pads get the events
        EXPECT_NEAR(p.pads.gas->gas, c.gas, 1e-3f) << c.throttleAxis;
        EXPECT_EQ(p.pads.brake->brake, c.brake);
        EXPECT_NEAR(p.pads.brake->sbrake, c.sbrake, 1e-3f);
    }
    EXPECT_EQ(keys.gas, p.pads.gas);
}

}  // namespace
