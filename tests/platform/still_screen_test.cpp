// A screen that does not change is not drawn again: the renderer presents only frames that
// differ from the one on screen, and the frame loop waits out the refresh period instead.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "platform/event_pump.h"
#include "platform/frame_pacer.h"
#include "platform/renderer.h"
#include "engine/ui.h"
#include "scenes/game_setup.h"
#include "tests/support/temp_dir.h"

namespace {

using bp::PointerPhase;

// Loads scene 0 on a headless renderer and runs ten frames, so that the drawing a fresh scene
// causes is over before a test starts to count.
class StillMenu : public ::testing::Test {
protected:
    StillMenu() : e(test_support::EngineConfigFor(dir.path())) {
        e.log().SetEcho(false);
        r = bp::Renderer::CreateHeadless(1280, 720, e.log());
        e.SetRenderer(r.get());
        bp::RegisterScenes(e);
        e.LoadSceneImmediate(0);
        Frames(10);
    }
    // Members go in reverse order, r before e, so the engine must let go of the renderer first or
    // it would keep a dangling pointer.
    ~StillMenu() override { e.SetRenderer(nullptr); }

    // Frames presented while running n frames.
    uint64_t Frames(int n) {
        // presentedFrames is a running total, so the difference gives the frames presented by this
        // call alone.
        const uint64_t before = r->presentedFrames();
        for (int i = 0; i < n; ++i) e.Frame(1.0f / 60);
        return r->presentedFrames() - before;
    }
    void Hover(bp::Vec2 at) { e.input().PushPointer(bp::kMousePointer, PointerPhase::Move, at); }
    bp::Vec2 Centre(const char* name) {
        return e.Find(name)->GetComponent<bp::UiRect>()->ScreenRect().Center();
    }

    test_support::TempDir dir;
    bp::Engine e;
    std::unique_ptr<bp::Renderer> r;
};

TEST_F(StillMenu, PresentsNothingWhileNothingChanges) {
    EXPECT_EQ(Frames(60), 0u);
    EXPECT_FALSE(r->stats().presented);
    EXPECT_EQ(r->stats().overdraw, 0) << "nothing was drawn";
}

TEST_F(StillMenu, APointerMovingOverAButtonPresentsOnce) {
    Hover(Centre("PlayButton"));
    EXPECT_EQ(Frames(1), 1u) << "the hovered button lights up";
    EXPECT_EQ(Frames(30), 0u) << "and stays lit without new frames";
    // A shift of 3 by 2 pixels is a real pointer move, but the button under it stays the same.
    Hover(Centre("PlayButton") + bp::Vec2{3, 2});
    EXPECT_EQ(Frames(5), 0u) << "moving within the same button changes nothing";
    Hover({2, 2});
    EXPECT_EQ(Frames(1), 1u) << "leaving the button puts it back";
    EXPECT_EQ(Frames(30), 0u);
}

TEST_F(StillMenu, AFingerDoesNotHover) {
    // The same move that lights the button for kMousePointer, sent under pointer id 1, must leave
    // the picture alone.
    e.input().PushPointer(1, PointerPhase::Move, Centre("PlayButton"));
    EXPECT_EQ(Frames(5), 0u);
}

TEST_F(StillMenu, WindowExposureAndResizeRedraw) {
    bp::EventPump pump(e, r.get());
    // Nothing in the scene changes here; the window event alone must force one frame, and not more
    // than one.
    for (bp::WindowChange change : {bp::WindowChange::Exposed, bp::WindowChange::Resized}) {
        pump.OnWindow(change);
        EXPECT_EQ(Frames(1), 1u);
        EXPECT_EQ(Frames(20), 0u);
    }
}

TEST_F(StillMenu, AScreenshotIsDrawnEvenWhenStill) {
    const std::string shot = dir.At("still.png");
    // The request overrides the rule that an unchanged frame is skipped, and the picture must be
    // on disk by the time that frame returns.
    r->RequestScreenshot(shot);
    EXPECT_EQ(Frames(1), 1u);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(FramePacer, WaitsOutThePeriodUnlessPresentingWaitedForTheDisplay) {
    struct Case {
        const char* name;
        double busy;     // seconds each frame took
        bool presented;
        bool waits;      // whether the pacer adds a wait once warmed up
    };
    const double period = 1.0 / 60;
    const Case cases[] = {
        {"vsync off, fast frames", 0.002, true, true},
        {"vsync honoured", period, true, false},
        {"slower than the display", 0.03, true, false},
        {"still screen, nothing presented", 0.0005, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bp::FramePacer pacer(60);
        // now is a simulated clock: it moves by the busy time and then by the wait the pacer asks
        // for, so nothing sleeps. At 60 Hz a 0.002 s frame needs a wait of about 0.0147 s.
        double now = 0, waited = 0;
        const int frames = 120;
        for (int i = 0; i < frames; ++i) {
            now += c.busy;
            const double wait = pacer.FrameDone(now, c.presented, c.busy);
            EXPECT_GE(wait, 0);
            now += wait;
            // The first 20 frames are left out, as the pacer may still wait until it has seen that
            // presenting takes up the period.
            if (i >= 20) waited += wait;
        }
        if (c.waits) {
            // Frames end exactly a period apart: never faster than the display.
            EXPECT_NEAR(now / frames, period, period * 0.02);
        } else {
            // Once presenting fills the period or the work overruns it, a further wait would only
            // slow the frames down.
            EXPECT_EQ(waited, 0);
        }
    }
}

TEST(FramePacer, ALateFrameIsNotMadeUpByABurst) {
    bp::FramePacer pacer(50);
    double now = 0.001;
    double wait = pacer.FrameDone(now, false, 0.001);
    // The tolerance accepts a period counted from time 0, which leaves 0.019 s, as well as a full
    // 0.02 s from the end of this frame.
    EXPECT_NEAR(wait, 0.02 - 0.0, 0.0011);
    // The clock is now 0.1 s past the moment the next frame was due, so there is nothing left to
    // wait for.
    now += wait + 0.1;  // a stall of five periods
    wait = pacer.FrameDone(now, false, 0.001);
    EXPECT_EQ(wait, 0);
    now += 0.001;
    wait = pacer.FrameDone(now, false, 0.001);
    // The schedule restarts at the late frame: 0.001 s of the 0.02 s period is used, leaving 0.019
    // s. Keeping the old due times would give several zero waits in a row.
    EXPECT_NEAR(wait, 0.02 - 0.001, 1e-9) << "the next frame is a whole period after the late one";
    EXPECT_NEAR(bp::FramePacer(0).period(), 1.0 / 60, 1e-12) << "an unknown rate is taken as 60";
}

}  // namespace
