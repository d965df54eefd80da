// Where the ride's prompt and the ghost's marker land, drawn at phone, tablet and desktop
// window shapes in both languages: every lesson's words, the top-speed hint and the marker
// stay on screen, readable (12 px at least, and never under the layout's own minimum, on a
// dark plate), and cover none of the HUD's bars, labels, dials, pads and buttons, nor the bike; and the room the
// prompt leaves the bike holds it at every pitch of a ride, in every lane.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "run/ghost.h"
#include "run/ghost_marker.h"
#include "run/ghost_store.h"
#include "run/ghost_test_util.h"
#include "run/prompt_place.h"
#include "run/ride_lessons.h"
#include "run/run_test_util.h"
#include "scenes/game_setup.h"
#include "traffic/road_up_down.h"

namespace {

using Lesson = RideLessons::Lesson;
using Reading = RideLessons::Reading;

struct Shape {
    int w, h;
};
constexpr Shape kShapes[] = {{640, 360},  {1280, 720}, {2400, 1080}, {2520, 1080},
                             {1024, 768}, {800, 600},  {3840, 2160}};
constexpr int kRide = 6, kFreePlay = 9;

bool Under(const bp::GameObject* o, const bp::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool Overlap(const bp::Rect& a, const bp::Rect& b, float slack = 1) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > slack &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > slack;
}

std::string Where(const bp::Rect& r) {
    std::ostringstream s;
    s << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.w) << "x"
      << std::lround(r.h) << "]";
    return s.str();
}

// The screen rectangles of the pictures of the bike and its rider as they stand now.
std::vector<bp::Rect> BikePictures(bp::Engine& e) {
    std::vector<bp::Rect> out;
    const auto* cam = e.FindObjectOfType<bp::Camera2D>();
    const FWPref* fw = e.FindWithTag("FW")->GetComponent<FWPref>();
    bp::GameObject* root = fw->motoBody->parent() ? fw->motoBody->parent() : fw->motoBody;
    std::function<void(const bp::GameObject&)> add = [&](const bp::GameObject& o) {
        if (const auto* s = o.GetComponent<bp::SpriteRenderer>(); s && o.activeInHierarchy()) {
            const bp::Affine2 m = o.LocalToWorld();
            const bp::Vec2 lo{-s->pivot.x * s->size.x, -s->pivot.y * s->size.y};
            const bp::Vec2 hi{lo.x + s->size.x, lo.y + s->size.y};
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const bp::Vec2 c : {lo, hi, bp::Vec2{lo.x, hi.y}, bp::Vec2{hi.x, lo.y}}) {
                const bp::Vec2 p = cam->WorldToScreen(m.Apply(c));
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            }
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        for (const bp::GameObject* c : o.children()) add(*c);
    };
    add(*root);
    add(*e.FindWithTag("Rider"));
    return out;
}

class RidePromptLayoutTest : public run_test::EngineFixture {
  protected:
    RidePromptLayoutTest() { bp::RegisterScenes(e); }

    // What is wrong with `owner`'s drawn texts in the frame just drawn.
    std::vector<std::string> Faults(const std::vector<bp::DrawnItem>& drawn,
                                    const bp::GameObject& owner, int W, int H, int texts) {
        std::vector<std::string> faults;
        const float scale = std::sqrt(W / 1920.0f * H / 1080.0f);
        const float least = std::max(12.0f, 30 * scale);
        std::vector<bp::Rect> mine;
        std::vector<bp::Rect> plates;
        for (const bp::DrawnItem& d : drawn) {
            const bp::Rect r{d.x, d.y, d.w, d.h};
            if (Under(d.object, &owner)) {
                if (const auto* img = d.object->GetComponent<bp::Image>(); d.textPx == 0 && img && img->color.a >= 0.4f)
                    plates.push_back(r);
                if (d.textPx == 0) continue;
                mine.push_back(r);
                if (d.textPx < least - 0.5f)
                    faults.push_back(d.object->name() + " drawn at " + std::to_string(d.textPx) +
                                     " px");
                if (d.x < -1 || d.y < -1 || d.x + d.w > W + 1 || d.y + d.h > H + 1)
                    faults.push_back(d.object->name() + " off screen " + Where(r));
            }
        }
        if (static_cast<int>(mine.size()) != texts)
            faults.push_back(std::to_string(mine.size()) + " texts drawn, not " +
                             std::to_string(texts));
        for (const bp::Rect& m : mine) {
            // On a dark plate, whatever the scenery behind: a town's signs are as bright as the words.
            if (std::none_of(plates.begin(), plates.end(), [&](const bp::Rect& p) {
                    return m.x >= p.x - 1 && m.y >= p.y - 1 && m.x + m.w <= p.x + p.w + 1 && m.y + m.h <= p.y + p.h + 1;
                }))
                faults.push_back("not on a plate " + Where(m));
            for (const bp::DrawnItem& d : drawn) {
                if (Under(d.object, &owner)) continue;
                const auto* img = d.object->GetComponent<bp::Image>();
                if (d.overUi || (img && img->color.a <= 0.02f) || d.w * d.h >= W * H / 4.0f)
                    continue;
                if (Overlap(m, {d.x, d.y, d.w, d.h}))
                    faults.push_back("covers " + d.object->name() + " " +
                                     Where({d.x, d.y, d.w, d.h}));
            }
            for (const bp::Rect& b : BikePictures(e))
                if (Overlap(m, b)) faults.push_back("covers the bike " + Where(b));
        }
        return faults;
    }

    // Runs `each` at every window shape in both languages, with a headless renderer to hand to
    // the engine for the frame it checks and `drawn`, what that frame drew.
    void AtEveryShape(const std::function<void(Shape, const std::string&, bp::Renderer&,
                                               const std::vector<bp::DrawnItem>&)>& each) {
        for (const Shape s : kShapes) {
            auto renderer = bp::Renderer::CreateHeadless(s.w, s.h, e.log());
            ASSERT_TRUE(renderer);
            std::vector<bp::DrawnItem> drawn;
            renderer->SetDrawnItems(&drawn);
            e.SetScreenSize(s.w, s.h);
            for (const char* lang : {"en_US", "ru_RU"}) {
                e.prefs().SetString("Language", lang);
                each(s, lang, *renderer, drawn);
            }
            renderer->SetDrawnItems(nullptr);
            e.SetRenderer(nullptr);
        }
    }

    void Show(const Reading& r) {
        auto* l = e.FindObjectOfType<RideLessons>();
        l->Follow(r, e.time().time, bp::InputSource::Touch);
    }
};

// Every lesson forced onto the prompt (and the hint on a later level), at every shape, in both
// languages, in the level ride and free play.
TEST_F(RidePromptLayoutTest, EveryPromptIsReadableAndCoversNothing) {
    const struct {
        const char* what;
        int scene;
        Reading r;
    } cases[] = {
        {"lift", kRide, {}},
        {"let go", kRide, {.pitch = 45, .pitchRate = 60, .frontDown = false, .gas = 100}},
        {"brake", kRide, {.pitch = 66, .pitchRate = 30, .frontDown = false, .gas = 12}},
        {"top speed", kRide, {.gas = 100, .potencial = 0.01f, .speed = 180}},
        {"lanes", kFreePlay, {.gas = 50, .speed = 60, .lane = 0}},
        {"brake in the top lane",
         kFreePlay,
         {.pitch = 66, .pitchRate = 30, .frontDown = false, .gas = 12, .lane = 3}},
        {"the top-speed hint on a later level", kRide, {.riding = false}},
    };
    AtEveryShape([&](Shape s, const std::string& lang, bp::Renderer& renderer,
                     const std::vector<bp::DrawnItem>& drawn) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + lang + ", " + std::to_string(s.w) + "x" +
                         std::to_string(s.h));
            const bool hint = !c.r.riding;
            for (const Lesson l :
                 {Lesson::Lift, Lesson::LetGo, Lesson::Brake, Lesson::TopSpeed, Lesson::Lanes})
                e.prefs().DeleteKey(RideLessons::PrefKey(l));
            if (c.scene == kFreePlay) e.prefs().SetString(RideLessons::PrefKey(Lesson::Lift), "3");
            WriteRecord(Record([&](::Save& r) { r.levelSel = hint ? 5 : 0; }));
            e.SetRenderer(nullptr);  // drawn in the last frame only
            Enter(c.scene);
            Frames(30);
            FWPref& fw = *e.FindWithTag("FW")->GetComponent<FWPref>();
            if (c.r.lane == 3) {
                auto* lanes = e.FindWithTag("BikeCNTRL")->GetComponent<RoadUpDown>();
                lanes->line = 3;
                lanes->LineChange();
                for (int f = 0; f < 120; ++f) {
                    fw.speed = 60;
                    e.Frame(1.0f / 60);
                }
                ASSERT_NEAR(e.FindWithTag("BikeOnRoad")->position().y, 0, 0.01f)
                    << "in the top lane";
            }
            if (hint) {
                fw.speed = fw.maxSpeed;
                Frames(2);
            } else {
                Show(c.r);
            }
            e.SetRenderer(&renderer);
            e.Frame(1.0f / 60);
            const bp::GameObject& prompt = *e.Find("LessonPrompt");
            ASSERT_TRUE(prompt.activeInHierarchy());
            const auto* pl = prompt.GetComponent<PromptPlace>();
            for (const std::string& f : Faults(drawn, prompt, s.w, s.h, hint ? 1 : 2))
                ADD_FAILURE() << f << " prompt " << Where(pl->placed()) << " bike's room "
                              << Where(pl->bikeZone());
        }
    });
}

// The bike's room, as the prompt keeps clear of it, holds every picture of the bike and its
// rider while it lifts into a wheelie and loops over, noses down into a stoppie, and moves up
// to the top lane and back.
TEST_F(RidePromptLayoutTest, TheBikesRoomHoldsItAtEveryPitchAndInEveryLane) {
    struct Leg {
        std::vector<bp::Key> held;
        int frames;
        float speed = -1;  // set each frame when not negative
        int lane = -1;     // free play: changed to at the leg's start
    };
    const struct {
        const char* what;
        int scene;
        std::vector<Leg> legs;
    } cases[] = {
        {"a wheelie held until it loops over", kRide, {{{bp::Key::D}, 900}}},
        {"a stoppie at speed", kRide, {{{}, 30, 120}, {{bp::Key::LeftShift, bp::Key::A}, 120}}},
        {"to the top lane and back",
         kFreePlay,
         {{{}, 90, 80, 3}, {{bp::Key::D}, 40, 80}, {{}, 90, 80, 0}}},
    };
    for (const Shape s : {Shape{640, 360}, Shape{2400, 1080}, Shape{1024, 768}}) {
        e.SetScreenSize(s.w, s.h);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(s.w) + "x" +
                         std::to_string(s.h));
            WriteRecord(
                Record([](::Save& r) { r.levelSel = 5; }));  // no lessons: the prompt shows a hint
            Enter(c.scene);
            e.FindObjectOfType<RideLessons>()->SetHint("?");
            Frames(20);
            const auto* place = e.Find("LessonPrompt")->GetComponent<PromptPlace>();
            FWPref& fw = *e.FindWithTag("FW")->GetComponent<FWPref>();
            float highest = 0, lowest = 0;
            int checked = 0;
            for (const Leg& leg : c.legs) {
                if (leg.lane >= 0) {
                    auto* lanes = e.FindWithTag("BikeCNTRL")->GetComponent<RoadUpDown>();
                    lanes->line = leg.lane;
                    lanes->LineChange();
                }
                for (const bp::Key k : leg.held) e.input().PushKeyDown(k);
                for (int f = 0; f < leg.frames && e.timeScale() > 0; ++f) {
                    if (leg.speed >= 0) fw.speed = leg.speed;
                    e.Frame(1.0f / 60);
                    const float pitch =
                        static_cast<float>(std::remainder(fw.motoBody->rotation(), 360.0));
                    highest = std::max(highest, pitch);
                    lowest = std::min(lowest, pitch);
                    if (!e.Find("LessonPrompt")->activeInHierarchy()) continue;
                    const bp::Rect zone = place->bikeZone();
                    for (const bp::Rect& b : BikePictures(e)) {
                        ++checked;
                        EXPECT_TRUE(b.x >= zone.x - 1 && b.y >= zone.y - 1 &&
                                    b.x + b.w <= zone.x + zone.w + 1 &&
                                    b.y + b.h <= zone.y + zone.h + 1)
                            << Where(b) << " outside " << Where(zone) << " at " << pitch
                            << " degrees";
                    }
                }
                for (const bp::Key k : leg.held) e.input().PushKeyUp(k);
            }
            EXPECT_GT(checked, 100);
            if (c.scene == kRide && c.legs.size() == 1) {
                EXPECT_GT(highest, 85) << "over onto its back";
            }
            if (c.legs.size() == 2) {
                EXPECT_LT(lowest, -15) << "nosed down";
            }
        }
    }
}

// A best run far ahead or far behind: the marker stands at that edge of the view with the
// lead or lag in metres, readable and clear of everything else; a ghost in view has none.
TEST_F(RidePromptLayoutTest, AGhostOutOfViewHasAMarkerAtThatEdge) {
    // Best runs at a steady speed from the start.
    auto steady = [](float kmh) {
        GhostTrack t;
        t.Reserve();
        t.score = 900;
        for (int i = 0; i < 3000; ++i)
            t.Record({kmh * 0.02f / 3.6f * static_cast<float>(i + 1), 0, kmh, -14.1f, -14.1f, true,
                      true, false});
        return t;
    };
    const struct {
        const char* what;
        float bestKmh;
        int throttleFrames;  // the bike's own start
        bool ahead;
    } cases[] = {{"ahead", 120, 15, true}, {"behind", 3, 100, false}};
    AtEveryShape([&](Shape s, const std::string& lang, bp::Renderer& renderer,
                     const std::vector<bp::DrawnItem>& drawn) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + lang + ", " + std::to_string(s.w) + "x" +
                         std::to_string(s.h));
            std::filesystem::remove_all(dir.At(GhostStore::kDirectory));
            ASSERT_TRUE(GhostStore(dir.path(), e.log()).Keep(steady(c.bestKmh)));
            e.SetRenderer(nullptr);
            Enter(kRide);
            Frames(20);
            const auto* marker = e.FindObjectOfType<GhostMarker>();
            const Ghost* ghost = e.FindObjectOfType<Ghost>();
            ASSERT_TRUE(marker && ghost);
            EXPECT_FALSE(marker->showing()) << "the ghost waits beside the bike";
            e.input().PushKeyDown(bp::Key::D);
            Frames(c.throttleFrames);
            e.input().PushKeyUp(bp::Key::D);
            for (int f = 0; f < 600 && ghost->shown(); ++f) e.Frame(1.0f / 60);
            ASSERT_FALSE(ghost->shown());
            Frames(30);
            e.SetRenderer(&renderer);
            e.Frame(1.0f / 60);
            ASSERT_TRUE(marker->showing());
            EXPECT_EQ(marker->ahead(), c.ahead);
            const std::string lead = e.Find("GhostMarkerLead")->GetComponent<bp::Text>()->text();
            const int metres = static_cast<int>(std::lround(std::abs(ghost->leadMetres())));
            const std::string unit = lang == "en_US" ? " m" : " \u043C";
            EXPECT_EQ(lead, (c.ahead ? "+" : "\u2212") + std::to_string(metres) + unit);
            EXPECT_GT(metres, 15);
            const bp::GameObject& plate = *e.Find("GhostMarkerPlate");
            const bp::Rect r = plate.GetComponent<bp::UiRect>()->ScreenRect();
            const float k = plate.GetComponent<bp::UiRect>()->canvas()->ScaleFactor();
            if (c.ahead) {
                EXPECT_NEAR(r.x + r.w, s.w - marker->edge * k, 1) << "at the right edge";
            } else {
                EXPECT_NEAR(r.x, marker->edge * k, 1) << "at the left edge";
            }
            for (const std::string& f : Faults(drawn, plate, s.w, s.h, 2))
                ADD_FAILURE() << f << " marker " << Where(r);
        }
    });
}

}  // namespace
