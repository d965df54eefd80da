#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "run/info_text.h"
#include "scenes/ui_builder.h"
#include "tests/riding/ride_fixture.h"

namespace {

using ride_test::kFrame;
using ride_test::Ride;

// At top speed the drive has no lift left: with the front down the readout says to ease off.
TEST(InfoTextTest, AtTopSpeedWithTheFrontDownTellsThePlayerToEaseOff) {
    struct Case {
        std::string language;
        float speedShare;  // of the bike's top speed
        std::string hint;  // empty: none
    };
    const std::vector<Case> cases = {
        {"en", 1, "\r\nTop speed, no lift left:\r\nease off, tap the brake"},
        {"ru", 1, "\r\nСкорость на пределе, не поднять:\r\nсбавьте, притормозите"},
        {"en", 0.9f, ""},
        {"en", 0, ""},
    };
    for (const Case& c : cases) {
        Ride r("info", {.bike = 3, .language = c.language});
        bp::Text& t = bp::build::MakeText(r.e, *r.hud, "Info", "", 30, bp::build::kBottomLeft,
                                          {0, 0}, {560, 170});
        t.gameObject().AddComponent<InfoText>().text = &t;
        r.Run(0.5f);
        ASSERT_TRUE(r.fw->onGround);
        r.fw->speed = c.speedShare * r.fw->maxSpeed;
        r.Run(0.1f);
        const std::string readout = "SPEED: " + std::to_string(bp::RoundToInt(r.fw->speed)) +
                                    "\r\nSCORE:0";
        EXPECT_EQ(t.text(), readout + c.hint) << c.language << " " << c.speedShare;
    }
}

}  // namespace
