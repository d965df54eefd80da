// The ride's pads as drawn: a compact pad on each large touch area, lit while pressed, with the
// throttle's opening and the brake drag on their gauges; the side and size preferences.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/prefs.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/pad_setting.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"
#include "scenes/pad_look.h"
#include "tests/support/temp_dir.h"

namespace {

// Registers the scenes so that the tests can enter the real ride, scene 6, and measure its pads.
class RidePadsLookTest : public run_test::EngineFixture {
protected:
    RidePadsLookTest() { bp::RegisterScenes(e); }
    // Gives the element's rectangle as laid out on the screen, so the scene must be entered and a
    // few frames run before it is asked for.
    bp::Rect OnScreen(const char* name) { return Component<bp::UiRect>(name)->ScreenRect(); }
};

TEST_F(RidePadsLookTest, ThePadsLightWhilePressedAndTheirGaugesFollowThem) {
    Enter(6);
    Frames(2);
    // The control and its look sit on the same named object. The references are kept for the whole
    // test, which holds only because the scene is not entered again.
    auto& gas = *Component<DragDrop>("GasPad");
    auto& brake = *Component<DragDropBr>("BrakePad");
    auto& gasLook = *Component<PadLook>("GasPad");
    auto& brakeLook = *Component<PadLook>("BrakePad");
    EXPECT_EQ(Component<bp::Image>("GasPad")->color.a, 0) << "the touch area itself is not drawn";
    EXPECT_FALSE(gasLook.pressed());
    EXPECT_FLOAT_EQ(gasLook.picture->color.a, PadLook::kIdleAlpha);
    // The check above only ties the picture to the constant; this one puts a floor under the
    // constant itself, so lowering it below 0.9 fails.
    EXPECT_GE(gasLook.picture->color.a, 0.9f) << "an idle pad reads as ready, not faded like a control out of use";

    // The values are set on the controls directly, without a touch, so the looks must pick them up
    // from there in the next frame.
    gas.gas = 60;
    brake.brake = 100;
    brake.sbrake = 50;
    Frames(1);
    EXPECT_TRUE(gasLook.pressed());
    EXPECT_TRUE(brakeLook.pressed());
    EXPECT_FLOAT_EQ(gasLook.picture->color.a, PadLook::kPressedAlpha);
    // A throttle of 60 out of 100 fills 0.6 of its gauge.
    EXPECT_FLOAT_EQ(gasLook.level->fillAmount, 0.6f);
    // The brake's gauge does not simply show brake: at brake 100 with sbrake 50 it is a quarter
    // full.
    EXPECT_FLOAT_EQ(brakeLook.level->fillAmount, 0.25f);

    // Both brake values go back to zero along with the throttle, and a single frame must be enough
    // for the pads to go dark.
    gas.gas = 0;
    brake.brake = 0;
    brake.sbrake = 0;
    Frames(1);
    EXPECT_FALSE(gasLook.pressed());
    EXPECT_FALSE(brakeLook.pressed());
    EXPECT_FLOAT_EQ(gasLook.level->fillAmount, 0);
}

TEST_F(RidePadsLookTest, TheDrawnPadsAreSmallAndFollowTheSideAndSizePreferences) {
    struct Case {
        bool swapped;
        pad_setting::Size size;
    };
    // Holds the drawn width of the pass before. The cases must stay in order from Small to Large,
    // because each width has to exceed the last; zero lets the first pass.
    float lastGas = 0;
    for (const Case c : {Case{false, pad_setting::Size::Small}, Case{false, pad_setting::Size::Medium},
                         Case{true, pad_setting::Size::Large}}) {
        SCOPED_TRACE(std::string(c.swapped ? "swapped" : "usual") + " size " +
                     std::to_string(static_cast<int>(c.size)));
        // The preferences are written before the scene is entered, so each pass builds its pads
        // from them.
        pad_setting::SetSwapped(e.prefs(), c.swapped);
        pad_setting::SetPadSize(e.prefs(), c.size);
        Enter(6);
        Frames(2);
        const float W = static_cast<float>(e.screenWidth());
        const bp::Rect gasArea = OnScreen("GasPad"), gasLook = OnScreen("GasPadLook");
        const bp::Rect brakeArea = OnScreen("BrakePad"), brakeLook = OnScreen("BrakePadLook");
        // The touch areas keep the sizes the pads' rules give them.
        EXPECT_NEAR(gasArea.h, 0.7f * e.screenHeight(), 1);
        EXPECT_NEAR(brakeArea.h, 0.4f * e.screenHeight(), 1);
        // Compares two truths: unswapped, the centre must lie right of the middle; swapped, it
        // must not. The brake below is the mirror image, and the info line goes with the throttle.
        EXPECT_EQ(gasArea.Center().x > W / 2, !c.swapped) << "the throttle is on the right unless swapped";
        EXPECT_EQ(brakeArea.Center().x < W / 2, !c.swapped);
        EXPECT_EQ(OnScreen("InfoPlate").Center().x > W / 2, !c.swapped) << "the info line over the throttle";
        // What is drawn is a small part of the touch area, inside it, and grows with the size.
        EXPECT_LT(gasLook.w * gasLook.h, 0.25f * gasArea.w * gasArea.h);
        // One pixel of slack on either side allows for rounding; only the left and right edges are
        // compared.
        EXPECT_GE(gasLook.x, gasArea.x - 1);
        EXPECT_LE(gasLook.x + gasLook.w, gasArea.x + gasArea.w + 1);
        EXPECT_GE(brakeLook.x, brakeArea.x - 1);
        EXPECT_LE(brakeLook.x + brakeLook.w, brakeArea.x + brakeArea.w + 1);
        // Strictly greater, so two sizes drawn equally wide fail.
        EXPECT_GT(gasLook.w, lastGas);
        lastGas = gasLook.w;
    }
}

// Needs no engine or scene: the settings are plain functions over a preferences file, here one in
// a temporary folder with nothing set yet.
TEST(PadSetting, UnsetOrUnreadablePreferencesGiveTheUsualPadsAndStepsStayInRange) {
    test_support::TempDir dir;
    bp::Log log;
    log.SetEcho(false);
    bp::Prefs prefs(dir.At("prefs.json"), log);
    EXPECT_FALSE(pad_setting::Swapped(prefs));
    EXPECT_EQ(pad_setting::PadSize(prefs), pad_setting::Size::Medium);
    // Raw strings bypass the setters: neither an unknown size word nor a "1" for the swap is
    // accepted, and both fall back to the defaults.
    prefs.SetString(pad_setting::kSizeKey, "huge");
    prefs.SetString(pad_setting::kSwapKey, "1");
    EXPECT_EQ(pad_setting::PadSize(prefs), pad_setting::Size::Medium);
    EXPECT_FALSE(pad_setting::Swapped(prefs));
    // The setters replace the unreadable values, and reading them back gives what was set.
    pad_setting::SetSwapped(prefs, true);
    pad_setting::SetPadSize(prefs, pad_setting::Size::Small);
    EXPECT_TRUE(pad_setting::Swapped(prefs));
    EXPECT_EQ(pad_setting::PadSize(prefs), pad_setting::Size::Small);
    // A step past either end stays at that end, while Small plus one still moves to Medium.
    EXPECT_EQ(pad_setting::Step(pad_setting::Size::Small, -1), pad_setting::Size::Small);
    EXPECT_EQ(pad_setting::Step(pad_setting::Size::Large, 1), pad_setting::Size::Large);
    EXPECT_EQ(pad_setting::Step(pad_setting::Size::Small, 1), pad_setting::Size::Medium);
}

}  // namespace
