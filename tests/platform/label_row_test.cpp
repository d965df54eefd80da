// Labels of one fit group are drawn at one size, the largest every shown one of them fits at;
// a label alone shrinks alone, and a hidden one holds nobody back.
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
    // The size each label was drawn at in the last frame, by button.
    float Px(const bp::Button& b) {
        for (const bp::DrawnItem& d : drawn)
            if (d.object->name() == b.gameObject().name() + "Label") return d.textPx;
        return 0;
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

}  // namespace
