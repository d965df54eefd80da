// The garage and the shop as drawn at many window shapes, in both languages: each caption on
// the line of its figure, the rows at one pitch inside the panel (a long bike name included),
// and the workshop backdrop covering the whole view.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "menus/shop.h"
#include "engine/engine.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "engine/sprite_renderer.h"
#include "scenes/game_setup.h"
#include "tests/support/temp_dir.h"

namespace {

// One window size in pixels. It sizes the headless renderer and gives the aspect ratio used in the
// backdrop check.
struct Shape {
    int w, h;
};
// The aspect ratios run from 1.33 (1024x768) to 3.2 (1280x400). 1280x720 and 640x360 share one
// shape, so they differ in scale alone.
constexpr Shape kShapes[] = {{2400, 1080}, {1280, 720}, {1024, 768}, {640, 360}, {1280, 400}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shape.
// Without it a failing case would print its parameter as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// One engine with a headless renderer of the parameter's size. Checks read `drawn`, the list the
// renderer fills, so positions are those of the picture and not of the layout data.
class Showroom : public ::testing::TestWithParam<Shape> {
  protected:
    Showroom() : e(test_support::EngineConfigFor(dir.path())) {
        e.log().SetEcho(false);
        renderer = bp::Renderer::CreateHeadless(GetParam().w, GetParam().h, e.log());
        e.SetRenderer(renderer.get());
        renderer->SetDrawnItems(&drawn);
        bp::RegisterScenes(e);
    }
    // Members die in reverse order, `drawn` first and the engine last. Both raw pointers are
    // therefore cleared here, while what they point to is still alive.
    ~Showroom() override {
        renderer->SetDrawnItems(nullptr);
        e.SetRenderer(nullptr);
    }
    // Loads without waiting for a frame, then runs three frames so that the checks see the screen
    // after its first updates.
    void Enter(int index) {
        e.LoadSceneImmediate(index);
        for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
    }
    // Draws one more frame and keys its items by object name; of two objects with one name the
    // later one stays. An item holds a pointer to its object, so use the map before another scene
    // is loaded.
    std::map<std::string, bp::DrawnItem> Drawn() {
        e.Frame(1.0f / 60);
        std::map<std::string, bp::DrawnItem> byName;
        for (const bp::DrawnItem& d : drawn) byName[d.object->name()] = d;
        return byName;
    }
    // Row i of the two columns: drawn, on one line, inside the panel, at one pitch; when
    // `headed`, row 0 is the item's name alone, across both columns.
    void ExpectRows(const std::string& captions, const std::string& figures, int rows,
                    const std::string& state, bool headed = false) {
        SCOPED_TRACE(state);
        const auto d = Drawn();
        ASSERT_TRUE(d.count("Panel"));
        const bp::DrawnItem& panel = d.at("Panel");
        std::vector<float> lines;
        for (int i = 0; i < rows; ++i) {
            const std::string c = captions + "Row" + std::to_string(i);
            const std::string f = figures + "Row" + std::to_string(i);
            if (headed && i == 0) {
                ASSERT_TRUE(d.count(f)) << "the heading drawn";
                EXPECT_FALSE(d.count(c)) << "the heading has no caption";
                const bp::DrawnItem& head = d.at(f);
                EXPECT_GE(head.x, panel.x) << f;
                EXPECT_LE(head.x + head.w, panel.x + panel.w * 0.98f) << f << " inside the panel";
                // Lines are compared by their centres, so a heading of another height than the
                // rows can still be held to the same pitch.
                lines.push_back(head.y + head.h / 2);
                continue;
            }
            ASSERT_TRUE(d.count(c) && d.count(f)) << "row " << i << " drawn";
            const bp::DrawnItem& cap = d.at(c);
            const bp::DrawnItem& fig = d.at(f);
            EXPECT_NEAR(cap.y + cap.h / 2, fig.y + fig.h / 2, 1.5) << "row " << i;
            EXPECT_LT(cap.x + cap.w, fig.x) << "row " << i << ": caption left of its figure";
            EXPECT_GE(cap.x, panel.x) << c;
            EXPECT_LE(fig.x + fig.w, panel.x + panel.w * 0.98f) << f << " inside the panel";
            lines.push_back(cap.y + cap.h / 2);
        }
        // Each later gap is held to the first one, so two rows have nothing to compare. A failed
        // ASSERT above leaves the function, so `lines` has an entry for every row here.
        for (int i = 2; i < rows; ++i)
            EXPECT_NEAR(lines[i - 1] - lines[i], lines[0] - lines[1], 1.5) << "one pitch";
    }
    void ExpectBackdropCovers(const std::string& state) {
        SCOPED_TRACE(state);
        e.Frame(1.0f / 60);
        const bp::GameObject* backdrop = e.Find("Backdrop");
        const auto* camera = e.FindObjectOfType<bp::Camera2D>();
        ASSERT_TRUE(backdrop && camera);
        const auto& s = *backdrop->GetComponent<bp::SpriteRenderer>();
        const bp::Vec3 at = backdrop->position(), eye = camera->gameObject().position();
        // Half the view's width in world units: at 1280x400 it is 3.2 times halfHeight, at
        // 1024x768 only 1.33 times.
        const float halfW = camera->halfHeight * GetParam().w / GetParam().h;
        EXPECT_LE(at.x - s.size.x / 2, eye.x - halfW + 0.01f);
        EXPECT_GE(at.x + s.size.x / 2, eye.x + halfW - 0.01f);
        EXPECT_LE(at.y - s.size.y / 2, eye.y - camera->halfHeight + 0.01f);
        EXPECT_GE(at.y + s.size.y / 2, eye.y + camera->halfHeight - 0.01f);
        // A backdrop stretched to fit would pass the four edge checks; the ratio of about 2.22
        // catches it.
        EXPECT_NEAR(s.size.x / s.size.y, 2400.0f / 1080, 0.01) << "the picture keeps its shape";
    }

    // The engine's config is made from the path of `dir`, so `dir` has to be declared, and thus
    // built, before `e`.
    test_support::TempDir dir;
    bp::Engine e;
    std::unique_ptr<bp::Renderer> renderer;
    std::vector<bp::DrawnItem> drawn;
};

TEST_P(Showroom, FiguresSitBesideTheirCaptionsAndTheBackdropCoversTheView) {
    for (const char* lang : {"en_US", "ru_RU"}) {
        // The language is set before each scene loads, so the screen is built with it.
        e.prefs().SetString("Language", lang);
        Enter(4);
        ExpectRows("FigureCaptions", "BikeFigures", 2, std::string(lang) + " garage");
        ExpectBackdropCovers(std::string(lang) + " garage");

        Enter(7);
        ExpectBackdropCovers(std::string(lang) + " shop");
        Shop& shop = *e.Find("Shop")->GetComponent<Shop>();
        ExpectRows("PriceTextTable", "PriceText", 2, std::string(lang) + " shop, a suit", true);
        shop.BikeMode();
        // The shop keeps its own selection, and this loop only names the bike in the trace.
        // NextButton has to step in the order of shBikes for the two to agree.
        for (const Bike& b : shop.shBikes) {
            ExpectRows("PriceTextTable", "PriceText", 4, std::string(lang) + " shop, " + b.name, true);
            shop.NextButton();
        }
    }
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, hence "2400x1080"
// joined by an x.
INSTANTIATE_TEST_SUITE_P(WindowShapes, Showroom, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
