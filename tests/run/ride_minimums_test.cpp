// The level ride on the smallest window, 640x360, in both languages: every word and number of
// the HUD and of its panels drawn at least 12 px tall, and every control at least 44 px each
// way, while riding, paused, after a crash past a goal and at a failed, a won and a
// chapter-completing finish.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "platform/renderer.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "run/level_ride_fixture.h"

namespace {

constexpr int kW = 640, kH = 360;
constexpr float kMinTextPx = 12;
constexpr float kMinControlPx = 44;

// Words and numbers, as against a lone symbol used as a mark (the chart's landing triangle).
bool Readable(const bp::GameObject& o) {
    const auto* t = o.GetComponent<bp::Text>();
    if (!t) return false;
    for (const unsigned char c : t->text())
        if (std::isalnum(c) || (c >= 0xC2 && c <= 0xDF)) return true;
    return false;
}

bool Control(const bp::GameObject& o) {
    return o.GetComponent<bp::Button>() || o.GetComponent<bp::Toggle>() || o.GetComponent<bp::Slider>() ||
           o.GetComponent<DragDrop>() || o.GetComponent<DragDropBr>();
}

class RideMinimumsTest : public run_test::LevelRideFixture, public ::testing::WithParamInterface<const char*> {
protected:
    RideMinimumsTest() {
        e.prefs().SetString("Language", GetParam());
        renderer = bp::Renderer::CreateHeadless(kW, kH, e.log());
        if (renderer) {
            e.SetRenderer(renderer.get());
            renderer->SetDrawnItems(&drawn);
        }
    }
    ~RideMinimumsTest() override {
        if (renderer) renderer->SetDrawnItems(nullptr);
        e.SetRenderer(nullptr);
    }

    // Draws a frame and reports what is too small in it, under the name of the state shown.
    void Check(const std::string& state) {
        ASSERT_TRUE(renderer);
        e.Frame(1.0f / 60);
        int texts = 0, controls = 0;
        for (const bp::DrawnItem& d : drawn) {
            if (d.w < 1 || d.h < 1) continue;
            std::ostringstream where;
            where << state << ": " << d.object->name() << " [" << d.w << "x" << d.h << "]";
            if (d.textPx > 0 && Readable(*d.object)) {
                ++texts;
                EXPECT_GE(d.textPx, kMinTextPx - 0.5f) << where.str() << " \"" << d.object->GetComponent<bp::Text>()->text()
                                                      << "\" is drawn at " << d.textPx << " px";
            }
            if (Control(*d.object)) {
                ++controls;
                EXPECT_GE(std::min(d.w, d.h), kMinControlPx - 0.5f) << where.str() << " is too small to hit";
            }
        }
        EXPECT_GT(texts, 3) << state;
        EXPECT_GT(controls, 0) << state;
    }

    std::unique_ptr<bp::Renderer> renderer;
    std::vector<bp::DrawnItem> drawn;
};

TEST_P(RideMinimumsTest, RidingPausedAndCrashed) {
    RideLevel(0);
    // Both pads held, so their gauges and captions show what they measure.
    auto* gas = e.FindWithTag("Gas")->GetComponent<DragDrop>();
    auto* brake = e.FindWithTag("Brake")->GetComponent<DragDropBr>();
    gas->gas = 60;
    brake->brake = 100;
    brake->sbrake = 80;
    Frames(30);
    Check("riding");
    gas->gas = 0;
    brake->brake = 0;
    brake->sbrake = 0;

    Click("PauseButton");
    Frames(2);
    ASSERT_TRUE(e.Find("PausePanel")->activeSelf());
    Check("paused");
    Click("ResumeButton");
    Frames(2);

    Gs().start = true;
    Gs().score = 740;
    Gs().distance = 420;
    e.FindWithTag("FW")->GetComponent<FWPref>()->motoBody->GetComponent<MotoBody>()->Crash();
    Frames(60);
    ASSERT_TRUE(e.FindWithTag("GameOver"));
    Check("crashed past the first goal");
}

TEST_P(RideMinimumsTest, FinishedFailedWonAndChapterDone) {
    struct Row {
        int level;
        float score;
        const char* state;
    };
    for (const Row& r : {Row{0, 450, "failed"}, Row{0, 1100, "won"}, Row{9, 6000, "chapter done"}}) {
        RideLevel(r.level);
        FinishWith(r.score);
        Frames(60);  // the panel's own late pieces
        Check(std::string("finished, ") + r.state);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RideMinimumsTest, ::testing::Values("en_US", "ru_RU"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
