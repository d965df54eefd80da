// Every registered scene, in both languages, with each of its hidden panels shown in turn, laid
// out at phone, tablet and desktop window shapes: nothing that should stand apart overlaps,
// nothing leaves the screen, no text is drawn too small to read and no control too small for
// a fingertip. The save notice shows over
// every one of those screens, each time with another of its texts, and stays readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/save_status.h"
#include "engine/engine.h"
#include "engine/games_services.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "engine/ui.h"
#include "scenes/game_setup.h"
#include "tests/support/input.h"
#include "tests/support/temp_dir.h"

namespace {

using bp::DrawnItem;
using bp::GameObject;

struct Shape {
    int w, h;
    const char* what;
};

constexpr Shape kShapes[] = {
    {640, 360, "16:9, smallest"}, {1280, 720, "16:9"},        {3840, 2160, "16:9, 4K"},
    {2400, 1080, "20:9 phone"},   {2520, 1080, "21:9 phone"}, {1024, 768, "4:3 tablet"},
    {800, 600, "4:3 window"},     {1280, 800, "16:10"},
};

constexpr int kMaxSceneIndex = 32;

bool IsAncestor(const GameObject* a, const GameObject* of) {
    for (const GameObject* q = of ? of->parent() : nullptr; q; q = q->parent())
        if (q == a) return true;
    return false;
}

bool Interactive(const GameObject& o) {
    return o.GetComponent<bp::Button>() || o.GetComponent<bp::Toggle>() ||
           o.GetComponent<bp::Slider>() || o.GetComponent<bp::InputField>();
}

// The control a drawn thing belongs to (a label to its button), or the thing itself.
const GameObject* Owner(const GameObject* o) {
    for (const GameObject* q = o; q; q = q->parent())
        if (Interactive(*q)) return q;
    return o;
}

// Sibling controls in the very same place are alternatives the scene shows one at a time.
bool Alternatives(const DrawnItem& a, const DrawnItem& b) {
    const GameObject* oa = Owner(a.object);
    const GameObject* ob = Owner(b.object);
    const auto* ra = oa->GetComponent<bp::UiRect>();
    const auto* rb = ob->GetComponent<bp::UiRect>();
    if (oa == ob || oa->parent() != ob->parent() || !ra || !rb) return false;
    const bp::Rect x = ra->ScreenRect(), y = rb->ScreenRect();
    return std::abs(x.x - y.x) < 1 && std::abs(x.y - y.y) < 1 && std::abs(x.w - y.w) < 1 &&
           std::abs(x.h - y.h) < 1;
}

// Words and numbers, as against a lone symbol used as a mark (a triangle, a cross): ASCII letters
// and digits, or two-byte UTF-8 letters (Cyrillic among them).
bool Readable(const GameObject& o) {
    const auto* t = o.GetComponent<bp::Text>();
    if (!t) return false;
    for (const unsigned char c : t->text())
        if (std::isalnum(c) || (c >= 0xC2 && c <= 0xDF)) return true;
    return false;
}

std::string Where(const DrawnItem& d) {
    std::ostringstream s;
    s << d.object->name() << " [" << std::lround(d.x) << "," << std::lround(d.y) << " "
      << std::lround(d.w) << "x" << std::lround(d.h) << "]";
    return s.str();
}

// Where a full-screen press-catching image (a panel's veil) was drawn last: it hides everything
// drawn before it.
size_t TopVeil(const std::vector<DrawnItem>& drawn, int W, int H) {
    size_t top = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const DrawnItem& d = drawn[i];
        const auto* img = d.object->GetComponent<bp::Image>();
        if (!d.overUi && d.textPx == 0 && img && img->raycastTarget && d.x <= 1 && d.y <= 1 &&
            d.w >= W - 2 && d.h >= H - 2)
            top = i;
    }
    return top;
}

// The least sizes, in pixels, on any window: a text's drawn font size, and a control's width
// and height (44 px is a fingertip; on the smallest window, 640x360, it is 132 reference units).
struct Minimums {
    float textPx = 12;
    float controlPx = 44;
};

// The faults in one drawn frame, one per line.
std::vector<std::string> LayoutFaults(const std::vector<DrawnItem>& drawn, int W, int H,
                                      Minimums least = {}) {
    const size_t top = TopVeil(drawn, W, H);
    std::vector<const DrawnItem*> items;
    for (size_t i = top; i < drawn.size(); ++i) {
        const DrawnItem& d = drawn[i];
        if (d.w < 1 || d.h < 1) continue;
        if (d.textPx > 0 || d.overUi || Interactive(*d.object)) items.push_back(&d);
    }
    const float canvasScale = std::sqrt(W / 1920.0f * H / 1080.0f);
    const float minText = std::max(least.textPx, 30.0f * canvasScale);
    constexpr float kSlack = 2;  // pixels: rounding, outlines
    std::vector<std::string> faults;
    for (const DrawnItem* d : items) {
        if (d->x < -kSlack || d->y < -kSlack || d->x + d->w > W + kSlack ||
            d->y + d->h > H + kSlack)
            faults.push_back("off screen: " + Where(*d));
        if (d->textPx > 0 && d->textPx < minText - 0.5f && Readable(*d->object))
            faults.push_back("text too small (" + std::to_string(std::lround(d->textPx)) +
                             " px, at least " + std::to_string(std::lround(minText)) +
                             "): " + Where(*d));
        if (Interactive(*d->object) && std::min(d->w, d->h) < least.controlPx - 0.5f)
            faults.push_back("control too small (" +
                             std::to_string(std::lround(std::min(d->w, d->h))) + " px, at least " +
                             std::to_string(std::lround(least.controlPx)) + "): " + Where(*d));
    }
    // A button's words, on one line or two, inside it.
    for (const DrawnItem* d : items) {
        const GameObject* owner = Owner(d->object);
        if (d->textPx == 0 || owner == d->object || !owner->GetComponent<bp::Button>() || !Readable(*d->object))
            continue;
        for (const DrawnItem* b : items)
            if (b->object == owner && b->textPx == 0 &&
                (d->x < b->x - kSlack || d->y < b->y - kSlack || d->x + d->w > b->x + b->w + kSlack ||
                 d->y + d->h > b->y + b->h + kSlack))
                faults.push_back("label outside its button (" + std::to_string(d->lines) +
                                 " lines): " + Where(*d) + " in " + Where(*b));
    }
    // Buttons side by side (one parent, one height, one line) label at one size.
    auto labelPx = [&](const GameObject* button) {
        float px = 0;
        for (const DrawnItem* d : items)
            if (d->textPx > 0 && Readable(*d->object) && Owner(d->object) == button) px = std::max(px, d->textPx);
        return px;
    };
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const DrawnItem& a = *items[i];
            const DrawnItem& b = *items[j];
            if (a.textPx > 0 || b.textPx > 0 || !a.object->GetComponent<bp::Button>() ||
                !b.object->GetComponent<bp::Button>() || a.object->parent() != b.object->parent() ||
                std::abs(a.y - b.y) > 1 || std::abs(a.h - b.h) > 1 || Alternatives(a, b))
                continue;
            const float pa = labelPx(a.object), pb = labelPx(b.object);
            if (pa > 0 && pb > 0 && std::abs(pa - pb) > 0.5f)
                faults.push_back("labels of a row at " + std::to_string(std::lround(pa)) + " and " +
                                 std::to_string(std::lround(pb)) + " px: " + Where(a) + " and " + Where(b));
        }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const DrawnItem& a = *items[i];
            const DrawnItem& b = *items[j];
            if (a.object == b.object || IsAncestor(a.object, b.object) ||
                IsAncestor(b.object, a.object))
                continue;
            if (a.overUi && b.overUi) continue;  // a picture's own overlays
            if (Alternatives(a, b)) continue;
            const float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            const float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            if (ox > kSlack && oy > kSlack) faults.push_back("overlap: " + Where(a) + " and " + Where(b));
        }
    return faults;
}

// Labels sharing their row's size, drawn smaller than this share of the size each has alone:
// the row's main button would read weakly.
constexpr float kRowShareLeast = 0.8f;

// The labels of button rows in the frame drawn next that the row holds below kRowShareLeast of
// their size alone, found by drawing the frame once more with every label alone.
std::vector<std::string> RowShrinkFaults(bp::Engine& e, const std::vector<DrawnItem>& drawn) {
    std::vector<std::pair<bp::Text*, std::string>> grouped;
    for (const auto& o : e.objects())
        if (auto* t = o->GetComponent<bp::Text>(); t && !t->fitGroup.empty()) grouped.emplace_back(t, t->fitGroup);
    if (grouped.empty()) return {};
    auto sizes = [&] {
        e.Frame(1.0f / 60);
        std::vector<float> px;
        for (const auto& [t, group] : grouped) {
            const auto it = std::find_if(drawn.begin(), drawn.end(),
                                         [&](const DrawnItem& d) { return d.object == &t->gameObject(); });
            px.push_back(it == drawn.end() ? 0 : it->textPx);
        }
        return px;
    };
    const std::vector<float> inRow = sizes();
    for (auto& [t, group] : grouped) t->fitGroup.clear();
    const std::vector<float> alone = sizes();
    for (auto& [t, group] : grouped) t->fitGroup = group;
    std::vector<std::string> faults;
    for (size_t i = 0; i < grouped.size(); ++i)
        if (inRow[i] > 0 && inRow[i] < kRowShareLeast * alone[i] - 0.5f)
            faults.push_back("label held by its row at " + std::to_string(std::lround(inRow[i])) + " px of " +
                             std::to_string(std::lround(alone[i])) + ": " + grouped[i].first->gameObject().name() +
                             " \"" + grouped[i].first->text() + "\"");
    return faults;
}

// The save notice, shown over the scene: on screen, every line of it at least 12 px tall on any
// window, and covering no word, control, plate or icon of the scene (pictures and touch areas a
// quarter of the screen or larger are backdrops, panels and pads it may lie on).
std::vector<std::string> NoticeFaults(const std::vector<DrawnItem>& drawn, const GameObject& notice,
                                      int W, int H) {
    std::vector<std::string> faults;
    const auto it = std::find_if(drawn.begin(), drawn.end(),
                                 [&](const DrawnItem& d) { return d.object == &notice; });
    if (it == drawn.end()) return {"the notice is not drawn"};
    const DrawnItem& n = *it;
    constexpr float kSlack = 2;
    if (n.x < -kSlack || n.y < -kSlack || n.x + n.w > W + kSlack || n.y + n.h > H + kSlack)
        faults.push_back("the notice is off screen: " + Where(n));
    int lines = 0;
    for (size_t i = TopVeil(drawn, W, H); i < drawn.size(); ++i) {
        const DrawnItem& d = drawn[i];
        if (d.w < 1 || d.h < 1 || &d == &n || IsAncestor(d.object, &notice)) continue;
        if (!IsAncestor(&notice, d.object)) {
            if (d.textPx == 0 && !d.overUi && d.w * d.h >= W * H / 4.0f) continue;
            const float ox = std::min(n.x + n.w, d.x + d.w) - std::max(n.x, d.x);
            const float oy = std::min(n.y + n.h, d.y + d.h) - std::max(n.y, d.y);
            if (ox > kSlack && oy > kSlack) faults.push_back("the notice covers " + Where(d));
            continue;
        }
        if (d.textPx == 0) continue;
        ++lines;
        if (d.textPx < 12 - 0.5f)
            faults.push_back("notice text too small (" + std::to_string(std::lround(d.textPx)) +
                             " px): " + Where(d));
    }
    if (lines != 2) faults.push_back("the notice shows " + std::to_string(lines) + " texts, not 2");
    return faults;
}

// Boards with the longest names a board holds, in both alphabets, and the player far below them.
void FillBoards(bp::Engine& e) {
    bp::GamesServices& games = e.games();
    games.Activate();
    std::string cyrillic;
    for (int i = 0; i < 24; ++i) cyrillic += "Ш";
    const std::string names[] = {std::string(24, 'W'), cyrillic, "Ann", "Борис", "Cyd", "Dee", "Eve",
                                 "Fay", "Gus", "Hal", "Ivy", "Jon", "Kim", "Lou"};
    int64_t score = 9876543;
    for (const std::string& name : names) {
        games.SetLocalPlayerName(name);
        games.Authenticate({});
        for (const char* board : {BP_LEADERBOARD_ID, "free-play", "c1l1"}) games.ReportScore(score, board, {});
        score -= 54321;
    }
    e.Frame(1.0f / 60);
}

// The leaderboard screen over the main menu: each of its tabs, then signed out.
std::vector<std::string> LeaderboardScreenFaults(bp::Engine& e, std::vector<DrawnItem>& drawn, int W, int H) {
    std::vector<std::string> faults;
    auto check = [&](const std::string& state) {
        for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
        for (const std::string& fault : LayoutFaults(drawn, W, H)) faults.push_back(state + ": " + fault);
    };
    GameObject* button = e.Find("LeaderboardButton");
    if (!button) return {"no leaderboard button"};
    test_support::Click(e, *button);
    for (const char* tab : {"LbTab0", "LbTab1", "LbTab2"}) {
        GameObject* t = e.Find(tab);
        if (!t) return {std::string("no tab ") + tab};
        test_support::Click(e, *t);
        check(std::string("leaderboard ") + tab);
    }
    e.games().SignOut();
    e.games().ShowLeaderboardUI();
    check("leaderboard signed out");
    if (GameObject* signIn = e.Find("LbSignIn")) test_support::Click(e, *signIn);
    test_support::PressKey(e, bp::Key::Escape);
    e.Frame(1.0f / 60);
    return faults;
}

// Screens that show more after a few presses: the scene's build index and the buttons pressed
// in turn, each state checked as it opens.
struct PressedState {
    int scene;
    std::vector<const char*> presses;
};
const PressedState kPressedStates[] = {
    // A new player's second bike on sale: the longest name in the catalogue.
    {7, {"BikesButton", "NextButton"}},
};

// Whether `o` is still one of the scene's objects.
bool Alive(const bp::Engine& e, const GameObject* o) {
    return std::any_of(e.objects().begin(), e.objects().end(), [&](const auto& p) { return p.get() == o; });
}

void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h << " " << s.what; }

class Layout : public ::testing::TestWithParam<Shape> {};

TEST_P(Layout, EveryScreenAndPanelFitsWithoutOverlapsOrTinyText) {
    const Shape shape = GetParam();
    test_support::TempDir dir;
    bp::Engine e(test_support::EngineConfigFor(dir.path()));
    e.log().SetEcho(false);
    auto renderer = bp::Renderer::CreateHeadless(shape.w, shape.h, e.log());
    ASSERT_TRUE(renderer);
    e.SetRenderer(renderer.get());
    std::vector<DrawnItem> drawn;
    renderer->SetDrawnItems(&drawn);
    bp::RegisterScenes(e);
    constexpr SaveStatus::Problem kProblems[] = {
        SaveStatus::Problem::LoadUnreadable, SaveStatus::Problem::LoadDamaged,
        SaveStatus::Problem::SaveNoSpace,    SaveStatus::Problem::SaveNotAllowed,
        SaveStatus::Problem::SaveInTheWay,   SaveStatus::Problem::SaveFailed,
        SaveStatus::Problem::SaveLocked,
    };
    size_t told = 0;
    FillBoards(e);

    int scenes = 0;
    for (const char* lang : {"en_US", "ru_RU"}) {
        e.prefs().SetString("Language", lang);
        e.device().SetSystemLanguage(lang);  // the games service's screens speak the device's
        for (int index = 0; index <= kMaxSceneIndex; ++index) {
            if (!e.HasScene(index)) continue;
            ++scenes;
            e.LoadSceneImmediate(index);
            for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
            // The screen as it opens, then each panel it keeps hidden, shown alone.
            auto* status = e.FindComponentWithTag<SaveStatus>("SaveStatus");
            ASSERT_TRUE(status && status->panel);
            std::vector<GameObject*> hidden;
            for (const auto& o : e.objects())
                if (!o->activeSelf() && o.get() != status->panel && (!o->parent() || o->parent()->activeInHierarchy()) &&
                    o->GetComponent<bp::UiRect>())
                    hidden.push_back(o.get());
            for (size_t k = 0; k <= hidden.size(); ++k) {
                GameObject* panel = k < hidden.size() ? hidden[k] : nullptr;
                // A car and its warning leave the road while the screen runs: gone, not a panel.
                if (panel && !Alive(e, panel)) continue;
                const std::string panelName = panel ? panel->name() : "";
                if (panel) panel->SetActive(true);
                // A second of real time for panels that come in late, drawn only at its end.
                e.SetRenderer(nullptr);
                for (int f = 0; f < 60; ++f) e.Frame(1.0f / 60);
                e.SetRenderer(renderer.get());
                e.Frame(1.0f / 60);
                const std::string state = std::string(lang) + " scene " + std::to_string(index) +
                                          " (" + e.activeSceneName() + ")" +
                                          (panel ? " with " + panelName : "");
                for (const std::string& fault :
                     LayoutFaults(drawn, shape.w, shape.h))
                    ADD_FAILURE() << shape.w << "x" << shape.h << " " << shape.what << ", "
                                  << state << ": " << fault;
                for (const std::string& fault : RowShrinkFaults(e, drawn))
                    ADD_FAILURE() << shape.w << "x" << shape.h << " " << shape.what << ", "
                                  << state << ": " << fault;
                // The save notice over it, each time with another of its texts.
                status->SaveSucceeded();
                status->Report(kProblems[told++ % std::size(kProblems)]);
                e.Frame(1.0f / 60);
                for (const std::string& fault : NoticeFaults(drawn, *status->panel, shape.w, shape.h))
                    ADD_FAILURE() << shape.w << "x" << shape.h << " " << shape.what << ", "
                                  << state << ": " << fault;
                status->panel->SetActive(false);
                if (panel && Alive(e, panel)) panel->SetActive(false);
            }
            for (const PressedState& pressed : kPressedStates) {
                if (pressed.scene != index) continue;
                std::string state = std::string(lang) + " scene " + std::to_string(index) + " after";
                for (const char* name : pressed.presses) {
                    GameObject* button = e.Find(name);
                    ASSERT_TRUE(button) << name;
                    test_support::Click(e, *button);
                    for (int f = 0; f < 3; ++f) e.Frame(1.0f / 60);
                    state += std::string(" ") + name;
                    for (const std::string& fault : LayoutFaults(drawn, shape.w, shape.h))
                        ADD_FAILURE() << shape.w << "x" << shape.h << " " << shape.what << ", " << state << ": "
                                      << fault;
                }
            }
            if (index == 0)
                for (const std::string& fault : LeaderboardScreenFaults(e, drawn, shape.w, shape.h))
                    ADD_FAILURE() << shape.w << "x" << shape.h << " " << shape.what << ", " << lang << " " << fault;
            e.SetTimeScale(1);
        }
    }
    EXPECT_GE(scenes, 12) << "six scenes or more, in two languages";
    renderer->SetDrawnItems(nullptr);
    e.SetRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, Layout, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

// The check itself, on hand-made frames: it must see each kind of fault and pass a clean one.
TEST(LayoutFaults, SeesOverlapsEdgesAndSmallTextButNotLabelsInTheirButtons) {
    bp::EngineConfig config;
    config.dataDir = ::testing::TempDir();
    bp::Engine e(config);
    GameObject& a = e.CreateObject("A");
    a.AddComponent<bp::Button>();
    GameObject& label = e.CreateObject("ALabel", &a);
    GameObject& b = e.CreateObject("B");
    b.AddComponent<bp::Button>();
    GameObject& words = e.CreateObject("Words");
    words.AddComponent<bp::Text>().SetText("Go");
    GameObject& mark = e.CreateObject("Mark");
    mark.AddComponent<bp::Text>().SetText("\xE2\x96\xBC");  // a triangle
    const DrawnItem button{&a, 100, 100, 300, 100};
    const DrawnItem text{&label, 120, 110, 260, 80, 40};
    EXPECT_TRUE(LayoutFaults({button, text}, 1920, 1080).empty()) << "a label inside its button";
    struct Case {
        DrawnItem other;
        const char* fault;
    };
    const Case cases[] = {
        {{&b, 350, 150, 300, 100}, "overlap"},
        {{&b, 1700, 100, 300, 100}, "off screen"},
        {{&b, 100, -20, 300, 100}, "off screen"},
        {{&words, 600, 100, 300, 100, 12}, "text too small"},
        {{&b, 600, 100, 300, 40}, "control too small"},
        {{&b, 600, 100, 40, 300}, "control too small"},
    };
    for (const Case& c : cases) {
        const auto faults = LayoutFaults({button, text, c.other}, 1920, 1080);
        EXPECT_FALSE(faults.empty()) << c.fault;
        for (const std::string& f : faults) EXPECT_EQ(f.rfind(c.fault, 0), 0u) << f;
    }
    EXPECT_TRUE(LayoutFaults({button, {&b, 420, 100, 300, 100}}, 1920, 1080).empty()) << "apart";
    EXPECT_TRUE(LayoutFaults({{&mark, 600, 100, 20, 20, 12}}, 1920, 1080).empty()) << "a mark, not words";
    // Buttons side by side: their labels at one size, or a fault; one a row lower is no neighbour.
    GameObject& bLabel = e.CreateObject("BLabel", &b);
    bLabel.AddComponent<bp::Text>().SetText("Gone");
    label.AddComponent<bp::Text>().SetText("Go");
    const DrawnItem beside{&b, 420, 100, 300, 100};
    const auto row = LayoutFaults({button, text, beside, {&bLabel, 440, 110, 260, 80, 34}}, 1920, 1080);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0].rfind("labels of a row at 40 and 34 px", 0), 0u) << row[0];
    EXPECT_TRUE(LayoutFaults({button, text, beside, {&bLabel, 440, 110, 260, 80, 40}}, 1920, 1080).empty());
    EXPECT_TRUE(LayoutFaults({button, text, {&b, 420, 300, 300, 100}, {&bLabel, 440, 310, 260, 80, 34}}, 1920, 1080)
                    .empty());
    // A label on two lines inside its button passes; one reaching out of it does not.
    DrawnItem twoLines{&label, 120, 102, 260, 96, 40};
    twoLines.lines = 2;
    EXPECT_TRUE(LayoutFaults({button, twoLines}, 1920, 1080).empty());
    twoLines.h = 110;
    const auto out = LayoutFaults({button, twoLines}, 1920, 1080);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("label outside its button (2 lines)", 0), 0u) << out[0];
    // On the smallest window: 12 px text and 44 px controls pass, 11 px and 43 px do not.
    const DrawnItem small{&a, 10, 10, 150, 44};
    const DrawnItem text12{&words, 200, 10, 100, 20, 12};
    EXPECT_TRUE(LayoutFaults({small, text12}, 640, 360).empty());
    EXPECT_FALSE(LayoutFaults({{&a, 10, 10, 150, 43}}, 640, 360).empty());
    EXPECT_FALSE(LayoutFaults({{&words, 200, 10, 100, 20, 11}}, 640, 360).empty());
}

}  // namespace
