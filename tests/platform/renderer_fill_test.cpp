// The renderer draws only what shows: pictures in runs of cells (transparent runs left out,
// opaque ones unblended), nothing under opaque art, each picture rasterised at the size drawn
// and only in the part on screen. None of that may change a pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "platform/renderer.h"
#include "engine/sprite_renderer.h"
#include "scenes/ui_builder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kW = 320, kH = 180;
constexpr float kPpu = 10;  // the camera's 9 units above centre fill 90 pixels

// 200 x 100: opaque red on the left half, half-transparent green from 100 to 150, then nothing.
constexpr const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
    R"(<rect x="0" y="0" width="100" height="100" fill="#FF0000"/>)"
    R"(<rect x="100" y="0" width="50" height="100" fill="#00FF00" fill-opacity="0.5"/></svg>)";
constexpr const char* kWhite =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#FFFFFF"/></svg>)";

struct Rgb {
    int r, g, b;
};

class RendererFill : public ::testing::Test {
protected:
    RendererFill() : e(Config()) {
        e.log().SetEcho(false);
        std::ofstream(dir.At("halves.svg")) << kHalves;
        std::ofstream(dir.At("white.svg")) << kWhite;
        r = bp::Renderer::CreateHeadless(kW, kH, e.log());
        e.SetRenderer(r.get());
        e.RegisterScene(0, "Empty", [](bp::Engine& en) { bp::build::MakeCamera(en, 9, bp::Color::Rgb(0x0000FF)); });
    }
    ~RendererFill() override { e.SetRenderer(nullptr); }
    bp::EngineConfig Config() {
        bp::EngineConfig c = test_support::EngineConfigFor(dir.path());
        c.assetsDir = dir.path();
        return c;
    }
    bp::SpriteRenderer& Sprite(const char* art, bp::Vec2 sizePx, bp::Vec2 centrePx, int order = 0) {
        bp::GameObject& o = e.CreateObject(art);
        o.SetLocalPosition({(centrePx.x - kW / 2.0f) / kPpu, (centrePx.y - kH / 2.0f) / kPpu, 0});
        auto& s = o.AddComponent<bp::SpriteRenderer>();
        s.sprite = art;
        s.size = {sizePx.x / kPpu, sizePx.y / kPpu};
        s.order = order;
        return s;
    }
    void Draw() {
        e.Frame(1.0f / 60);
        ASSERT_TRUE(r->ReadPixels(&pixels, &w, &h));
    }
    // The pixel at x from the left, y from the top.
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // Counts pixels of a block (x0..x1, y0..y1, inclusive) more than 2 away from `want`.
    int Off(int x0, int y0, int x1, int y1, Rgb want) const {
        int off = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - want.r) > 2 || std::abs(p.g - want.g) > 2 || std::abs(p.b - want.b) > 2) ++off;
            }
        return off;
    }

    test_support::TempDir dir;
    bp::Engine e;
    std::unique_ptr<bp::Renderer> r;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(RendererFill, CellRunsTileThePictureWithoutSeams) {
    // Whole pixels and a third of one: runs meet without gaps or twice-blended strips.
    for (const float shift : {0.0f, 0.33f, 0.5f}) {
        SCOPED_TRACE(shift);
        e.LoadSceneImmediate(0);
        Sprite("halves.svg", {200, 100}, {160 + shift, 90 + shift});
        Draw();
        const Rgb red{255, 0, 0}, blue{0, 0, 255}, half{0, 128, 127};
        // The picture spans x 60..260 and y 40..140 (top down); 2 pixels kept clear of edges.
        EXPECT_EQ(Off(63, 43, 157, 137, red), 0);
        EXPECT_EQ(Off(163, 43, 207, 137, half), 0);
        EXPECT_EQ(Off(213, 43, 316, 137, blue), 0) << "the transparent part shows the background";
        EXPECT_EQ(Off(0, 0, kW - 1, 37, blue), 0);
        EXPECT_EQ(r->stats().textureBytes, 200u * 100u * 4u) << "rasterised at the size drawn";
    }
}

TEST_F(RendererFill, APictureStretchedOutOfItsShapeIsRasterisedAtTheSizeDrawn) {
    struct Case {
        const char* name;
        bp::Vec2 size;  // drawn, pixels; the picture is 200 x 100
    };
    const Case cases[] = {{"squeezed in height", {200, 50}}, {"squeezed in width", {100, 100}},
                          {"stretched in width", {300, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.LoadSceneImmediate(0);
        Sprite("halves.svg", c.size, {160, 90});
        const size_t kept = r->stats().textureBytes;  // the last case's, kept for a moment
        Draw();
        EXPECT_EQ(r->stats().textureBytes - kept, static_cast<size_t>(c.size.x * c.size.y * 4))
            << "not larger in one side and then squeezed";
        // Red on the left half, half green on the next quarter, the background after it.
        const int x0 = static_cast<int>(160 - c.size.x / 2), y0 = static_cast<int>(90 - c.size.y / 2);
        const int x1 = static_cast<int>(160 + c.size.x / 2), y1 = static_cast<int>(90 + c.size.y / 2);
        const int mid = (x0 + x1) / 2, quarter = x0 + static_cast<int>(c.size.x * 0.75f);
        EXPECT_EQ(Off(x0 + 2, y0 + 2, mid - 3, y1 - 3, {255, 0, 0}), 0);
        EXPECT_EQ(Off(mid + 3, y0 + 2, quarter - 3, y1 - 3, {0, 128, 127}), 0);
        EXPECT_EQ(Off(quarter + 3, y0 + 2, kW - 1, y1 - 3, {0, 0, 255}), 0);
        EXPECT_EQ(Off(0, 0, kW - 1, y0 - 3, {0, 0, 255}), 0);
        EXPECT_EQ(Off(0, y1 + 2, kW - 1, kH - 1, {0, 0, 255}), 0);
    }
}

TEST_F(RendererFill, APictureCutByTheScreenEdgeKeepsItsCells) {
    // Off the top left and drawn a little smaller than rasterised once its size settles: the
    // copy is cut to whole texels at the edge.
    e.LoadSceneImmediate(0);
    bp::SpriteRenderer& s = Sprite("halves.svg", {200, 100}, {30.3f, 20.6f});
    Draw();
    s.size = {197.5f / kPpu, 98.7f / kPpu};
    Draw();
    // x -68.5..129, y (top down) 110.7..209.4: red to x 30, then half green to 79.
    EXPECT_EQ(Off(0, 113, 27, kH - 1, {255, 0, 0}), 0);
    EXPECT_EQ(Off(33, 113, 76, kH - 1, {0, 128, 127}), 0);
    EXPECT_EQ(Off(0, 0, kW - 1, 108, {0, 0, 255}), 0);
}

TEST_F(RendererFill, NothingUnderOpaqueArtIsDrawn) {
    e.LoadSceneImmediate(0);
    Sprite("halves.svg", {200, 100}, {160, 90}, 0);
    Sprite("white.svg", {kW + 4.0f, kH + 4.0f}, {160, 90}, 1);  // covers the screen
    Draw();
    EXPECT_EQ(Off(0, 0, kW - 1, kH - 1, {255, 255, 255}), 0);
    EXPECT_NEAR(r->stats().overdraw, 1.0, 0.01) << "neither the clear nor the picture below";
}

TEST_F(RendererFill, APictureMostlyOffScreenIsRasterisedOnlyWhereItShows) {
    e.LoadSceneImmediate(0);
    // 16 times the picture: the screen shows its units 90..110, red left of the centre, green right.
    Sprite("halves.svg", {3200, 1600}, {160, 90});
    Draw();
    EXPECT_LT(r->stats().textureBytes, 1u << 20) << "the whole raster would be 20 MB";
    EXPECT_EQ(Off(0, 0, 155, kH - 1, {255, 0, 0}), 0);
    EXPECT_EQ(Off(165, 0, kW - 1, kH - 1, {0, 128, 127}), 0);
}

TEST_F(RendererFill, APictureThatKeepsChangingIsNotRasterisedEveryFrame) {
    struct Case {
        const char* name;
        bp::Vec2 size0, grow;      // pixels, and per frame
        float x0, move;            // centre x, and per frame
    };
    const Case cases[] = {
        {"growing", {100, 50}, {1, 0.5f}, 160, 0},
        {"far larger than the screen, sliding across it", {3200, 1600}, {0, 0}, 160, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.LoadSceneImmediate(0);
        bp::SpriteRenderer& s = Sprite("halves.svg", c.size0, {c.x0, 90});
        int rasterised = 0;
        for (int i = 0; i < 60; ++i) {
            s.size = {(c.size0.x + c.grow.x * i) / kPpu, (c.size0.y + c.grow.y * i) / kPpu};
            s.gameObject().SetLocalPosition({(c.x0 + c.move * i - kW / 2.0f) / kPpu, 0, 0});
            e.Frame(1.0f / 60);
            rasterised += r->stats().rasterizations;
        }
        EXPECT_LE(rasterised, 16) << "a new raster nearly every frame";
    }
}

TEST_F(RendererFill, ANewSceneDropsThePicturesItDoesNotDraw) {
    e.RegisterScene(1, "Picture", [this](bp::Engine& en) {
        bp::build::MakeCamera(en, 9, bp::Color::Rgb(0x0000FF));
        Sprite("halves.svg", {200, 100}, {160, 90});
    });
    e.LoadSceneImmediate(1);
    Draw();
    EXPECT_GT(r->stats().textureBytes, 0u);
    e.LoadSceneImmediate(0);
    for (int i = 0; i < 30; ++i) e.Frame(1.0f / 60);
    EXPECT_GT(r->stats().textureBytes, 0u) << "kept a moment, in case the scene comes back at once";
    for (int i = 0; i < 40; ++i) e.Frame(1.0f / 60);
    EXPECT_EQ(r->stats().textureBytes, 0u);
    e.LoadSceneImmediate(1);
    Draw();
    EXPECT_EQ(Off(63, 43, 157, 137, {255, 0, 0}), 0) << "and rasterised again when drawn again";
}

}  // namespace
