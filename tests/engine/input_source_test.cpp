// What the player last played with, as the input sees it: a hand's pointer, a key that rides
// or types, a gamepad; the pads' own programs and the back key say nothing of it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/input.h"

namespace {

using bp::InputSource;
using bp::Key;

// Each case puts a fresh Input into a known source, does one act and checks the source afterwards.
// Acts that must not count expect the source they started from, which differs from the one they
// would wrongly set: a hover starts from Keys, since counting it would show as Touch.
TEST(InputSourceTest, TheLastHandThatPlayedIsKnown) {
    const struct {
        const char* what;
        std::function<void(bp::Input&)> act;
        InputSource from, to;
    } cases[] = {
        {"a finger down",
         [](bp::Input& in) {
             in.PushPointer(1, bp::PointerPhase::Down, {10, 10});
         },
         InputSource::Keys, InputSource::Touch},
        {"the mouse pressed",
         [](bp::Input& in) { in.PushPointer(bp::kMousePointer, bp::PointerPhase::Down, {}); },
         InputSource::Gamepad, InputSource::Touch},
        {"the mouse only hovering",
         [](bp::Input& in) { in.PushPointer(bp::kMousePointer, bp::PointerPhase::Move, {}); },
         InputSource::Keys, InputSource::Keys},
        {"the keys' throttle finger (a program's pointer)",
         [](bp::Input& in) {
             // Pointers numbered from kFirstSyntheticPointer are pushed by programs, so a Down
             // from one leaves the source alone. Two different offsets, 1 here and 12 below, show
             // that it is not a single id that is left out.
             in.PushPointer(bp::kFirstSyntheticPointer + 1, bp::PointerPhase::Down, {});
         },
         InputSource::Gamepad, InputSource::Gamepad},
        {"the autopilot's brake finger (another)",
         [](bp::Input& in) {
             in.PushPointer(bp::kFirstSyntheticPointer + 12, bp::PointerPhase::Down, {});
         },
         InputSource::Touch, InputSource::Touch},
        {"the throttle key", [](bp::Input& in) { in.PushKeyDown(Key::D); }, InputSource::Touch,
         InputSource::Keys},
        {"an arrow", [](bp::Input& in) { in.PushKeyDown(Key::Up); }, InputSource::Gamepad,
         InputSource::Keys},
        {"the back key", [](bp::Input& in) { in.PushKeyDown(Key::Escape); }, InputSource::Touch,
         InputSource::Touch},
        {"a key let go", [](bp::Input& in) { in.PushKeyUp(Key::D); }, InputSource::Touch,
         InputSource::Touch},
        {"a trigger", [](bp::Input& in) { in.NoteGamepad(); }, InputSource::Keys,
         InputSource::Gamepad},
    };
    for (const auto& c : cases) {
        bp::Input in;
        // The starting source is reached through real input rather than set directly. Keys needs
        // no step, because a new Input already reports it, as the last check confirms.
        if (c.from == InputSource::Touch) in.PushPointer(3, bp::PointerPhase::Down, {});
        if (c.from == InputSource::Gamepad) in.NoteGamepad();
        // A wrong start would make the case meaningless, so this ends the whole test instead of
        // going on to the act.
        ASSERT_EQ(in.lastSource(), c.from) << c.what;
        c.act(in);
        EXPECT_EQ(in.lastSource(), c.to) << c.what;
    }
    EXPECT_EQ(bp::Input().lastSource(), InputSource::Keys) << "before anything";
}

}  // namespace
