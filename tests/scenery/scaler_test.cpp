/*
 * Checks components that scale an object to the screen once, as they wake. A table of cases drives
 * one parameterised test, which sets a screen size, adds the member and compares both the factor
 * it reports and the scale it leaves. A second test reaches the same result through a scene load.
 * The screen size must be set before the component wakes, because a later change has no effect.
 */
#include "scenery/scaler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenery_test_util.h"

namespace {

using scenery_test::SceneryTest;

struct ScaleCase {
    std::string name;
    int width, height;
    std::function<float(bp::GameObject&)> add;  // adds the member, returns its coef after wake
    float expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

// Gives the table one signature for different component types. Reading coef straight away relies
// on the component waking inside AddComponent.
template <class T>
float Add(bp::GameObject& o) {
    return o.AddComponent<T>().coef;
}

class ScreenFit : public SceneryTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScreenFit, SetsAnEqualXYScaleAndZExactly1OnWakeOnce) {
    const ScaleCase& c = GetParam();
    e.SetScreenSize(c.width, c.height);
    bp::GameObject& o = e.CreateObject(c.name);
    // No case expects 7, so an axis left unwritten shows up, z included.
    o.SetLocalScale({7, 7, 7});
    const float coef = c.add(o);  // added outside a build: wakes at once
    EXPECT_FLOAT_EQ(coef, c.expected);
    EXPECT_EQ(o.localScale(), (bp::Vec3{coef, coef, 1}));
    e.SetScreenSize(c.height, c.width);  // a rotation later keeps the first scale
    e.Frame(0.02f);
    EXPECT_EQ(o.localScale(), (bp::Vec3{coef, coef, 1}));
}

// The factors follow one side of the screen: 1280 / 2000 = 0.64 for Scaler's width, 550 / 1100 =
// 0.5 for MenuScaler's height, 2800 / 3500 = 0.8 for FinishScale's width.
INSTANTIATE_TEST_SUITE_P(Members, ScreenFit,
                         ::testing::ValuesIn(std::vector<ScaleCase>{
                             {"ScalerAt2000", 2000, 1125, Add<Scaler>, 1},
                             {"ScalerAt1000", 1000, 600, Add<Scaler>, 0.5f},
                             {"ScalerAt1280", 1280, 720, Add<Scaler>, 0.64f},
                             {"MenuScalerTallNarrow", 500, 1100, Add<MenuScaler>, 1},
                             {"MenuScalerWide", 3000, 1100, Add<MenuScaler>, 1},
                             {"MenuScalerAt550", 3000, 550, Add<MenuScaler>, 0.5f},
                             {"SpeedoSizeAt3500", 3500, 1080, Add<SpeedoSize>, 1},
                             {"SpeedoSizeAt1750", 1750, 3500, Add<SpeedoSize>, 0.5f},
                             {"FinishScaleAt2800", 2800, 100, Add<FinishScale>, 0.8f},
                         }),
                         [](const auto& info) { return info.param.name; });

using ScalerSceneTest = SceneryTest;

TEST_F(ScalerSceneTest, ScalersInASceneWakeWithTheScreenOfTheirLoad) {
    // 1000 / 2000 halves the Hud by width, while 2200 / 1100 doubles the Menu by height.
    e.SetScreenSize(1000, 2200);
    e.RegisterScene(0, "S", [](bp::Engine& en) {
        en.CreateObject("Hud").AddComponent<Scaler>();
        en.CreateObject("Menu").AddComponent<MenuScaler>();
    });
    e.LoadSceneImmediate(0);
    EXPECT_EQ(e.Find("Hud")->localScale(), (bp::Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(e.Find("Menu")->localScale(), (bp::Vec3{2, 2, 1}));
}

}  // namespace
