// Labels of one fit group are drawn at one size, the largest every shown one of them fits at;
// a label alone shrinks alone, and a hidden one holds nobody back. A label of several words
// left well below its row-mates breaks onto two lines inside its button rather than shrink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/renderer.h"
#include "scenes/ui_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using bp::build::MakeButton;

class LabelRow : public ::testing::Test {
protected:
    LabelRow() : e(test_support::EngineConfigFor(dir.path())) {
        e.log().SetEcho(false);
        r = bp::Renderer::CreateHeadless(1280, 720, e.log());
        e.SetRenderer(r.get());
        r->SetDrawnItems(&drawn);
        canvas = &bp::build::MakeCanvas(e);
    }
    ~LabelRow() override {
        r->SetDrawnItems(nullptr);
        e.SetRenderer(nullptr);
    }
    bp::Button& Button(const std::string& name, const std::string& label, float x) {
        return MakeButton(e, *canvas, name, label, bp::build::kCenter, {x, 0}, {400, 136}, [] {});
    }
    // What the last frame drew of an object.
    const bp::DrawnItem* Drawn(const bp::GameObject& o) {
        for (const bp::DrawnItem& d : drawn)
            if (d.object == &o) return &d;
        return nullptr;
    }
    const bp::DrawnItem* LabelDrawn(const bp::Button& b) {
        const bp::GameObject* label = b.gameObject().FindChild(b.gameObject().name() + "Label");
        return label ? Drawn(*label) : nullptr;
    }
    // The size each label was drawn at in the last frame, by button.
    float Px(const bp::Button& b) {
        const bp::DrawnItem* d = LabelDrawn(b);
        return d ? d->textPx : 0;
    }
    void Draw() {
        for (int f = 0; f < 2; ++f) e.Frame(1.0f / 60);
    }
    test_support::TempDir dir;
    bp::Engine e;
    std::unique_ptr<bp::Renderer> r;
    std::vector<bp::DrawnItem> drawn;
    bp::GameObject* canvas = nullptr;
};

TEST_F(LabelRow, ALongLabelTakesItsRowDownWithIt) {
    bp::Button& a = Button("Short", "Go", -620);
    bp::Button& b = Button("Long", "A label far too long for its button", -200);
    bp::Button& c = Button("Apart", "Go", 400);
    Draw();
    const float alone = Px(a);
    ASSERT_GT(alone, 0);
    ASSERT_LT(Px(b), alone - 5) << "the long label shrinks to fit";
    EXPECT_FLOAT_EQ(Px(c), alone);

    bp::build::OneLabelSize({&a, &b});
    Draw();
    EXPECT_NEAR(Px(a), Px(b), 0.01f);
    EXPECT_LT(Px(a), alone - 5);
    EXPECT_FLOAT_EQ(Px(c), alone) << "a button outside the row keeps its size";

    // Hidden, the long one no longer sets the size; a changed text is met the next frame.
    b.gameObject().SetActive(false);
    Draw();
    EXPECT_FLOAT_EQ(Px(a), alone);
    b.gameObject().SetActive(true);
    b.gameObject().FindChild("LongLabel")->GetComponent<bp::Text>()->SetText("Go");
    Draw();
    EXPECT_FLOAT_EQ(Px(a), alone);
    EXPECT_FLOAT_EQ(Px(b), alone);
}

TEST_F(LabelRow, AManyWordLabelFarBelowItsRowMateTakesTwoLinesAndOneWordNeverBreaks) {
    struct Case {
        const char* label;
        int lines;
    } const cases[] = {
        {"Ride free on every road", 2},
        {"Ridefreeoneveryroadtoo", 1},  // one word: shrinks whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bp::Button& play = Button(std::string("Play") + c.label, "Play", -210);
        bp::Button& free = Button(std::string("Free") + c.label, c.label, 210);
        Draw();
        const float natural = Px(play), oneLine = Px(free);
        ASSERT_GT(natural, 0);
        ASSERT_LT(oneLine, 0.7f * natural) << "far below its mate on one line";

        bp::build::OneLabelSize({&play, &free});
        Draw();
        const bp::DrawnItem* d = LabelDrawn(free);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->lines, c.lines);
        EXPECT_NEAR(Px(play), Px(free), 0.01f);
        EXPECT_EQ(LabelDrawn(play)->lines, 1);
        if (c.lines == 2) {
            EXPECT_GT(Px(free), oneLine + 5) << "larger on two lines than shrunk on one";
            EXPECT_GE(d->h, 2 * d->textPx) << "two lines' height";
        } else {
            EXPECT_NEAR(Px(play), oneLine, 0.01f);
        }
        // Its lines inside the button's face, within the label's padding.
        const bp::Rect face = free.gameObject().FindChild(free.gameObject().name() + "Label")
                                  ->GetComponent<bp::UiRect>()->ScreenRect();
        EXPECT_GE(d->x, face.x - 0.5f);
        EXPECT_GE(d->y, face.y - 0.5f);
        EXPECT_LE(d->x + d->w, face.x + face.w + 0.5f);
        EXPECT_LE(d->y + d->h, face.y + face.h + 0.5f);
        play.gameObject().SetActive(false);
        free.gameObject().SetActive(false);
    }
}

}  // namespace
