/*
 * Runs the UI inside an Engine with a 1920 x 1080 screen and checks layout, the disabled look, and
 * how pointer input reaches elements. Pointer tests push raw events into the engine's Input, or
 * let a Script do so, then run a frame that delivers them to the handlers, where a recording
 * component or a click counter shows what arrived. Handlers start during a frame, so these tests
 * run one before the first press. The parser tests at the end need no engine.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "platform/script.h"
#include "engine/ui.h"
#include "scenes/ui_builder.h"

namespace bp {
namespace {

// Records the pointer events it is given.
class Pad final : public Component, public PointerHandler {
public:
    // Runs in step with pointers: entry i of both lists describes the same event, so a test can
    // check the order of events and the finger behind each one.
    std::vector<std::string> events;
    std::vector<int> pointers;
    void OnPointerDown(const PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Add("up", e); }
    void OnBeginDrag(const PointerEventData& e) override { Add("begin", e); }
    void OnDrag(const PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* what, const PointerEventData& e) {
        events.push_back(what);
        pointers.push_back(e.pointerId);
    }
};

class UiTest : public ::testing::Test {
protected:
    // Dir() is static because it is called here while e is still being built. At this screen size
    // one canvas unit is one pixel, which lets the tests write positions as 960 plus or minus an
    // offset.
    UiTest() : e(EngineConfig{.screenWidth = 1920, .screenHeight = 1080, .dataDir = Dir()}) {}
    static std::string Dir() {
        auto d = std::filesystem::temp_directory_path() / ("bp_ui_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }
    // Centred on the canvas and 300 units wide and high, so a pad at {-500, 0} covers x from 310
    // to 610 and y from 390 to 690 on the default screen.
    Pad& MakePad(GameObject& canvas, const char* name, Vec2 pos) {
        GameObject& o = build::MakeImage(e, canvas, name, "", build::kCenter, pos, {300, 300});
        return o.AddComponent<Pad>();
    }
    Engine e;
};

TEST_F(UiTest, AnchorsScaleWithTheWindow) {
    GameObject& canvas = build::MakeCanvas(e);
    GameObject& o = build::UiObject(e, canvas, "corner", build::kTopRight, {-10, -10}, {100, 50});
    Rect r = o.GetComponent<UiRect>()->ScreenRect();
    // The offset runs from the screen's top right corner to the same corner of the element, with y
    // growing upwards: 1920 - 10 - 100 = 1810 and 1080 - 10 - 50 = 1020.
    EXPECT_FLOAT_EQ(r.x, 1920 - 110);
    EXPECT_FLOAT_EQ(r.y, 1080 - 60);
    e.SetScreenSize(960, 540);  // half size: everything halves, still in the corner
    r = o.GetComponent<UiRect>()->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 960 - 55);
    EXPECT_FLOAT_EQ(r.w, 50);
    // Stretched with no size of its own, the child takes its parent's 50 pixels. Half scale leaves
    // 25, centred, so 12.5 are free on either side.
    GameObject& child = build::UiObject(e, o, "fill", build::kStretch, {0, 0}, {0, 0});
    child.SetLocalScale({0.5f, 0.5f, 1});
    const Rect c = child.GetComponent<UiRect>()->ScreenRect();
    EXPECT_FLOAT_EQ(c.w, 25);
    EXPECT_FLOAT_EQ(c.x, r.x + 12.5f) << "scale applies about the pivot";
}

TEST_F(UiTest, FitInParentShrinksABlockOnlyWhereTheScreenIsShort) {
    GameObject& canvas = build::MakeCanvas(e);
    // A block on the left edge, 1000 x 900 reference units, inside an area below a 200-unit bar.
    GameObject& area = build::UiObject(e, canvas, "area", build::kStretch, {0, -100}, {0, -200});
    GameObject& block = build::UiObject(e, area, "block", build::kLeft, {80, 0}, {1000, 900});
    auto& fit = block.AddComponent<FitInParent>();
    // The margin is in reference units and applies on both sides. At 1920 x 1080 the area is 880
    // high, which leaves 840 for a block of 900, so the scale becomes about 0.93.
    fit.margin = {40, 20};
    struct Case {
        int w, h;
        bool shrinks;
    };
    for (const Case c : {Case{1920, 1080, true}, Case{1024, 768, false}, Case{1280, 400, true},
                         Case{3840, 2160, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        e.SetScreenSize(c.w, c.h);
        // Called directly, so the new size is taken up without running a frame. The same block
        // goes through all the sizes, so at 1024 x 768 it must also grow back from the scale of
        // the case before.
        fit.Fit();
        const float k = block.localScale().x;
        EXPECT_EQ(k < 1, c.shrinks) << k;
        // Both axes share one factor, so the block keeps its proportions.
        EXPECT_FLOAT_EQ(block.localScale().y, k);
        const Rect a = area.GetComponent<UiRect>()->ScreenRect();
        const Rect b = block.GetComponent<UiRect>()->ScreenRect();
        const float sf = canvas.GetComponent<Canvas>()->ScaleFactor();
        // ScreenRect is in pixels while the margin is in reference units, hence the scale factor;
        // half a pixel is allowed for rounding.
        EXPECT_GE(b.y, a.y + 20 * sf - 0.5f);
        EXPECT_LE(b.y + b.h, a.y + a.h - 20 * sf + 0.5f);
        EXPECT_GE(b.x, a.x + 40 * sf - 0.5f);
        // Staying inside the margins would also pass with a block that is far too small. A shrunk
        // block must therefore fill the height left between the two margins of 20.
        if (c.shrinks) {
            EXPECT_NEAR(b.h, a.h - 40 * sf, 1) << "as large as it can be";
        }
    }
}

TEST_F(UiTest, AControlThatCannotBeUsedLooksSoWithEverythingOnIt) {
    GameObject& canvas = build::MakeCanvas(e);
    Button& b = build::MakeButton(e, canvas, "Next", "Next", build::kCenter, {0, 0}, {300, 100}, [] {});
    // MakeButton names the label after the button with "Label" added. The label has no control of
    // its own, so its look has to come from the button above it.
    GameObject& label = *b.gameObject().FindChild("NextLabel");
    GameObject& toggle = build::MakeImage(e, canvas, "Sound", "", build::kCenter, {0, 200}, {80, 80});
    auto& t = toggle.AddComponent<Toggle>();
    EXPECT_FALSE(LooksDisabled(b.gameObject()));
    EXPECT_FALSE(LooksDisabled(label));
    EXPECT_FALSE(LooksDisabled(canvas));
    b.interactable = false;
    t.interactable = false;
    EXPECT_TRUE(LooksDisabled(b.gameObject()));
    EXPECT_TRUE(LooksDisabled(label)) << "its label fades with it";
    EXPECT_TRUE(LooksDisabled(toggle));
    // The look follows the current value of the flag, with no frame in between, so switching the
    // button back on clears it at once.
    b.interactable = true;
    EXPECT_FALSE(LooksDisabled(label));
    b.interactable = false;
    b.disabledLook = false;  // a tab: not interactable means chosen
    EXPECT_FALSE(LooksDisabled(label));
}

TEST_F(UiTest, TwoFingersOnTwoElementsEachKeepTheirOwnElement) {
    GameObject& canvas = build::MakeCanvas(e);
    Pad& left = MakePad(canvas, "left", {-500, 0});
    Pad& right = MakePad(canvas, "right", {500, 0});
    e.Frame(0.016f);  // starts the handlers
    // The centres of the two pads in screen pixels, (460, 540) and (1460, 540).
    const Vec2 l{960 - 500, 540}, r{960 + 500, 540};
    Input& in = e.input();
    in.PushPointer(1, PointerPhase::Down, l);
    in.PushPointer(2, PointerPhase::Down, r);
    e.Frame(0.016f);
    EXPECT_EQ(left.events, (std::vector<std::string>{"down"}));
    EXPECT_EQ(right.events, (std::vector<std::string>{"down"}));
    // Each finger drags off its element, even across the other: the events stay with it.
    in.PushPointer(1, PointerPhase::Move, l + Vec2{0, -100});
    // Finger 2 lands on the centre of the left pad. The right pad still gets the events because it
    // took the press, and the left one must record nothing from pointer 2.
    in.PushPointer(2, PointerPhase::Move, l);
    e.Frame(0.016f);
    in.PushPointer(2, PointerPhase::Up, l);
    e.Frame(0.016f);
    // A single long move gives both "begin" and "drag". Finger 1 is never lifted, so the left pad
    // sees no "up" or "end", while on the right "up" comes before "end".
    EXPECT_EQ(left.events, (std::vector<std::string>{"down", "begin", "drag"}));
    EXPECT_EQ(left.pointers, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(right.events, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
    EXPECT_EQ(right.pointers, (std::vector<int>{2, 2, 2, 2, 2}));
}

TEST_F(UiTest, SmallMovesAreNoDragAndTopmostTargetWins) {
    GameObject& canvas = build::MakeCanvas(e);
    Pad& under = MakePad(canvas, "under", {0, 0});
    Pad& over = MakePad(canvas, "over", {0, 0});  // later sibling draws on top
    e.Frame(0.016f);
    // Press, move and release are all queued before one frame and must be handled in that order.
    // Three pixels stay under the drag threshold, so no "begin", "drag" or "end" appears.
    e.input().PushPointer(kMousePointer, PointerPhase::Down, {960, 540});
    e.input().PushPointer(kMousePointer, PointerPhase::Move, {963, 540});
    e.input().PushPointer(kMousePointer, PointerPhase::Up, {963, 540});
    e.Frame(0.016f);
    EXPECT_TRUE(under.events.empty());
    EXPECT_EQ(over.events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    GameObject& canvas = build::MakeCanvas(e);
    int clicks = 0;
    Button& b = build::MakeButton(e, canvas, "Btn", "OK", build::kCenter, {0, 0}, {400, 120},
                                  [&] { ++clicks; });
    e.Frame(0.016f);
    // Presses and releases within a single frame. The button covers x from 760 to 1160 and y from
    // 480 to 600, so {960, 540} is on it and {100, 100} is not.
    auto press = [&](Vec2 down, Vec2 up) {
        e.input().PushPointer(3, PointerPhase::Down, down);
        e.input().PushPointer(3, PointerPhase::Up, up);
        e.Frame(0.016f);
    };
    press({960, 540}, {960, 540});
    EXPECT_EQ(clicks, 1);
    press({960, 540}, {100, 100});  // slid off before release
    EXPECT_EQ(clicks, 1);
    b.interactable = false;
    // The same press that counted the first time, so only the interactable flag can make the
    // difference.
    press({960, 540}, {960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ScriptDrivesTwoFingersOntoNamedObjects) {
    GameObject& canvas = build::MakeCanvas(e);
    Pad& a = MakePad(canvas, "PadA", {-500, 0});
    Pad& b = MakePad(canvas, "PadB", {500, 0});
    // The targets lie 400 units below and above the pads' centres, beyond their half height of
    // 150, so each finger leaves its pad.
    build::UiObject(e, canvas, "TargetA", build::kCenter, {-500, -400}, {10, 10});
    build::UiObject(e, canvas, "TargetB", build::kCenter, {500, 400}, {10, 10});
    Script s;
    std::string err;
    // A plain number is a frame and +n counts from the command before: both fingers go down in
    // frame 1, move in frame 2 (+1, then +0) and lift in frame 3.
    ASSERT_TRUE(s.Parse("1 down 1 obj:PadA\n1 down 2 obj:PadB\n+1 move 1 obj:TargetA\n"
                        "+0 move 2 obj:TargetB\n+1 up 1 obj:TargetA\n+0 up 2 obj:TargetB\n",
                        &err))
        << err;
    // Apply comes before Frame so that the input it pushes is handled in the same frame. Frame 0
    // has no commands and lets the pads start before the first press.
    for (long f = 0; f < 5; ++f) {
        s.Apply(e, f);
        e.Frame(0.016f);
    }
    const std::vector<std::string> want = {"down", "begin", "drag", "up", "end"};
    EXPECT_EQ(a.events, want);
    EXPECT_EQ(b.events, want);
    EXPECT_EQ(a.pointers.front(), 1);
    EXPECT_EQ(b.pointers.front(), 2);
    EXPECT_TRUE(s.finished());
}

TEST(ScriptParse, RejectsBadLinesNamingThem) {
    struct Case {
        const char* text;
        const char* needle;
    };
    const Case cases[] = {{"x click A", "line 1"},    {"1 fly", "unknown command"},
                          {"1 key Nope", "unknown key"}, {"1 down 1", "needs"},
                          {"\n\n3 click", "line 3"},
                          // The player would read a second coordinate that is not there.
                          {"1 down 1 5", "line 1: 'down' needs a finger and a position"},
                          {"1 move 2 7", "line 1: 'move' needs"},
                          {"1 up 2 40%", "line 1: 'up' needs"},
                          // The relative frame would wrap below zero.
                          {"+9223372036854775807 quit\n+1 quit", "line 2: frame +1 lies past"},
                          {"9223372036854775807 quit\n+1 quit", "line 2"}};
    for (const Case& c : cases) {
        Script s;
        std::string err;
        EXPECT_FALSE(s.Parse(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.needle), std::string::npos) << c.text << " -> " << err;
    }
    Script ok;
    std::string err;
    ASSERT_TRUE(ok.Parse("# comment\n10 key Escape\n+5 text hello # not a comment\n+1 quit\n", &err));
    // The comment line yields no command. The relative frame is 10 + 5 = 15, and text keeps the
    // rest of its line, "#" included.
    ASSERT_EQ(ok.commands().size(), 3u);
    EXPECT_EQ(ok.commands()[1].frame, 15);
    EXPECT_EQ(ok.commands()[1].rest, "hello # not a comment");
}

}  // namespace
}  // namespace bp
