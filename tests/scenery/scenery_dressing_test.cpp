/*
 * Runs the dressed ride scene for each chapter at rest, at speed, frozen and drawn headless, and
 * checks that the ground strips stay closed, the object count stays bounded and the spawn chains
 * go on. A test first calls Ride, which loads the scene and holds the drive controller at a speed,
 * then steps frames and inspects the engine's objects. Covers measures the strips, Scrolling
 * records positions and Heads counts the chains' newest clones. A last test covers a chapter
 * number outside the range.
 */
#include "scenes/scenery_dressing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/renderer.h"
#include "engine/sprite_renderer.h"
#include "scenery/one_shot_scroll.h"
#include "scenery/wrap_scroll.h"
#include "scenery_test_util.h"
#include "scenes/ui_builder.h"

namespace {

using scenery_test::SceneryTest;

// Half the width of a 21:9 view 40 units tall.
constexpr float kHalfWide = 40.0f * 21 / 9 / 2;

// The parameter is the chapter number, so every TEST_P below runs once per chapter.
class Dressing : public SceneryTest, public ::testing::WithParamInterface<int> {
  protected:
    // The ride scene as the game builds it: camera, scenery, then the bike's drive controller.
    void Ride(int chapter, float speed) {
        e.RegisterScene(6, "Game", [chapter](bp::Engine& en) {
            bp::build::MakeCamera(en, 20, bp::Color::Rgb(0x7EC8F2));
            DressRideScenery(en, chapter);
            en.CreateObject("FrontWheel").SetTag("FW");
        });
        // The builder registered above runs inside this call, so the tagged wheel exists for the
        // lookup that follows.
        e.LoadSceneImmediate(6);
        bp::GameObject* fw = e.FindWithTag("FW");
        // SetSpeed writes through `drive`, so the pointer must be set first. It belongs to an
        // object of this scene.
        drive = &fw->AddComponent<FWPref>();
        SetSpeed(speed);
    }

    // Whether the children of the strip `name` leave no gap anywhere across the widest view.
    ::testing::AssertionResult Covers(const std::string& name) const {
        // Turns each child into a horizontal span, sorts the spans and sweeps from the left edge
        // of the view, about -46.7, to the right edge, 46.7. Spans -60..-10, -10..40 and 40..90
        // move `reached` to -10, 40 and 90, which covers the view. Were the second to start at -9,
        // the sweep would stop and report a gap from -10.
        const bp::GameObject* strip = e.Find(name);
        if (!strip) return ::testing::AssertionFailure() << "no " << name;
        std::vector<std::pair<float, float>> spans;
        for (const bp::GameObject* c : strip->children()) {
            const auto* s = c->GetComponent<bp::SpriteRenderer>();
            // The pivot is a fraction of the width: a sprite 50 wide at x 0 with pivot 0.5 spans
            // -25 to 25. Each child of a strip must have a renderer, as `s` is not checked.
            const float left = c->position().x - s->pivot.x * s->size.x;
            spans.emplace_back(left, left + s->size.x);
        }
        std::sort(spans.begin(), spans.end());
        float reached = -kHalfWide;
        for (const auto& [l, r] : spans) {
            // Because the spans are sorted by left edge, no later one can close this gap.
            if (l > reached) break;
            // Takes the maximum because a short span may end inside a longer one already counted.
            reached = std::max(reached, r);
        }
        if (reached >= kHalfWide) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << name << " at x " << strip->position().x << " leaves a gap from " << reached;
    }

    // Root objects that scroll, by id, with their x.
    std::map<uint64_t, float> Scrolling() const {
        // Keyed by id, so comparing two maps also reveals a clone that was replaced or added, not
        // just one that moved.
        std::map<uint64_t, float> xs;
        for (const auto& o : e.objects())
            if (!o->destroyRequested() &&
                (o->GetComponent<WrapScroll>() || o->GetComponent<OneShotScroll>()))
                xs[o->id()] = o->position().x;
        return xs;
    }

    size_t Heads() const {  // chain clones that will still ask for a successor
        size_t n = 0;
        for (const auto& o : e.objects())
            if (auto* s = o->GetComponent<OneShotScroll>();
                s && !o->destroyRequested() && s->count == 1)
                ++n;
        return n;
    }
};

// Covers fails on a name it cannot find, so a renamed strip breaks the tests instead of dropping
// out of them.
const char* const kStrips[] = {"RoadStrip", "Grass", "Fence", "Far"};

TEST_P(Dressing, EveryPictureExistsAndTheDressingLogsNothing) {
    Ride(GetParam(), 0);
    size_t sprites = 0;
    for (const auto& o : e.objects())
        if (const auto* s = o->GetComponent<bp::SpriteRenderer>()) {
            ++sprites;
            EXPECT_TRUE(std::filesystem::exists(e.AssetPath(s->sprite))) << s->sprite;
        }
    // Keeps the loop above from passing on a scene that is almost empty.
    EXPECT_GT(sprites, 100u);
    for (const std::string& line : e.log().Lines()) {
        // Searching backwards from position 0 can match at the start of the line alone, so this
        // tests for a prefix.
        EXPECT_EQ(line.rfind("scenery:", 0), std::string::npos) << line;
    }
    for (const char* tag : {"BS", "OS", "OS2"}) EXPECT_NE(e.FindWithTag(tag), nullptr) << tag;
    EXPECT_EQ(std::string(scenery::ChapterName(GetParam())).empty(), false);
}

TEST_P(Dressing, TenMinutesAt200KmhStayBoundedWithoutGapsAndTheChainsGoOn) {
    Ride(GetParam(), 200);
    e.Frame(0.05f);
    // Taken after one frame, so that clones spawned on start belong to the baseline.
    const size_t first = LiveObjects();
    size_t mostEarly = 0, mostLate = 0;
    // 12000 frames of 0.05 s make 600 s, and each half of them keeps its own peak.
    const int frames = 10 * 60 * 20;
    for (int i = 0; i < frames; ++i) {
        e.Frame(0.05f);
        size_t& most = i < frames / 2 ? mostEarly : mostLate;
        most = std::max(most, LiveObjects());
        // The strips are measured every 37th frame, 325 times in all.
        if (i % 37 != 0) continue;
        for (const char* strip : kStrips) {
            ASSERT_TRUE(Covers(strip)) << "frame " << i;
        }
    }
    // Had the controller coasted down, the limits below would describe a slower ride.
    EXPECT_EQ(drive->speed, 200);
    EXPECT_LE(mostEarly, first + 40);
    // With 150 objects at first, the early peak may reach 190 and the late one 8 more than the
    // early one, so a slow leak shows up here.
    EXPECT_LE(mostLate, mostEarly + 8) << "no growth over time";
    EXPECT_EQ(Heads(), 3u) << "the house chain and both object chains each have their newest clone";
}

TEST_P(Dressing, NoGapsAt350KmhEvenAtTheLongestFrame) {
    Ride(GetParam(), 350);
    for (int i = 0; i < 600; ++i) {
        // The longest step shifts the strips farthest between two frames, so coverage is checked
        // after each one.
        e.Frame(bp::Engine::kMaxFrameTime);
        for (const char* strip : kStrips) {
            ASSERT_TRUE(Covers(strip)) << "frame " << i;
        }
    }
    EXPECT_EQ(Heads(), 3u);
}

TEST_P(Dressing, AtRestNothingScrollsButTheRotorTurnsAndFrozenEvenTheRotorStops) {
    Ride(GetParam(), 0);
    // Lets the starting clones appear before the positions are recorded.
    e.Frame(0.02f);
    const auto before = Scrolling();
    bp::GameObject* rotor = e.Find("MillRotor");
    const float turned = rotor ? rotor->localRotation() : 0;
    for (int i = 0; i < 100; ++i) e.Frame(0.02f);
    EXPECT_EQ(Scrolling(), before);
    if (rotor) {
        // 100 frames of 0.02 s are 2 s, and at 15 degrees a second clockwise the angle falls by
        // 30. A chapter without a mill skips this.
        EXPECT_NEAR(rotor->localRotation(), turned - 30, 1e-3);
    }
    // The speed is raised before time is frozen, so the standstill that follows is due to the time
    // scale.
    SetSpeed(300);
    e.SetTimeScale(0);
    for (int i = 0; i < 100; ++i) e.Frame(0.02f);
    EXPECT_EQ(Scrolling(), before);
    if (rotor) {
        EXPECT_NEAR(rotor->localRotation(), turned - 30, 1e-3);
    }
}

// Draws the ride headless after a few seconds at 120 km/h. The pictures go to the directory in
// BP_SCENERY_SHOTS when it is set (to look at them), otherwise to the test's own directory.
TEST_P(Dressing, DrawsHeadlessWithEveryPictureReadable) {
    auto renderer = bp::Renderer::CreateHeadless(1280, 720, e.log());
    ASSERT_TRUE(renderer);
    e.SetRenderer(renderer.get());
    Ride(GetParam(), 120);
    for (int i = 0; i < 3 * 30; ++i) e.Frame(1.0f / 30);
    // The fixture deletes its own directory at the end, so the picture outlasts the test only when
    // the variable names another place.
    const char* dir = std::getenv("BP_SCENERY_SHOTS");
    const std::string path = (std::filesystem::path(dir ? dir : dir_) /
                              ("scenery_" + std::to_string(GetParam()) + ".png"))
                                 .string();
    EXPECT_TRUE(renderer->SaveScreenshot(path));
    EXPECT_GT(renderer->stats().sprites, 40);
    for (const std::string& line : e.log().Lines()) {
        EXPECT_EQ(line.rfind("render:", 0), std::string::npos) << line;
    }
    // The renderer is a local that dies before the fixture's engine, so the engine must let go of
    // it here.
    e.SetRenderer(nullptr);
}

// Range leaves out its upper end, so the chapters run from 0 to kChapterCount - 1.
INSTANTIATE_TEST_SUITE_P(Chapters, Dressing, ::testing::Range(0, scenery::kChapterCount),
                         [](const auto& info) {
                             return std::string("Chapter") + std::to_string(info.param);
                         });

using DressingTest = SceneryTest;

TEST_F(DressingTest, AnUnknownChapterLogsAndDressesTheVillage) {
    // The builder makes neither camera nor wheel, and no frame is run: the log line and the sky
    // come from dressing alone.
    e.RegisterScene(6, "Game", [](bp::Engine& en) { DressRideScenery(en, 7); });
    e.LoadSceneImmediate(6);
    EXPECT_TRUE(e.log().Contains("scenery: no chapter 7; the ride is dressed as VILLAGE"));
    const auto* sky = e.Find("Sky")->GetComponent<bp::SpriteRenderer>();
    EXPECT_EQ(sky->sprite, "scenery/village/sky.svg");
    EXPECT_STREQ(scenery::ChapterName(7), "");
}

}  // namespace
