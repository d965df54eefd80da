// A gamepad's buttons arrive as the keys the menus and rides answer to.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "platform/event_pump.h"
#include "platform/renderer.h"
#include "tests/support/temp_dir.h"

namespace {

// Pushes made-up controller events through SDL's own queue and follows each to the engine's key
// state, first down and then up. Pump takes what is queued and Frame advances the engine by one
// step, so both run, in that order, before each check.
TEST(GamepadKeys, ButtonsArriveAsKeysAndGoUpAgain) {
    test_support::TempDir dir;
    bp::Engine e(test_support::EngineConfigFor(dir.path()));
    e.log().SetEcho(false);
    auto renderer = bp::Renderer::CreateHeadless(320, 180, e.log());  // starts SDL's events
    ASSERT_TRUE(renderer);
    // The game opens pads as they come; here there is none, only their events.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    bp::EventPump pump(e, renderer.get());
    struct Case {
        SDL_GameControllerButton button;
        bp::Key key;
    };
    for (const Case c : {Case{SDL_CONTROLLER_BUTTON_A, bp::Key::Return},
                         Case{SDL_CONTROLLER_BUTTON_B, bp::Key::Escape},
                         Case{SDL_CONTROLLER_BUTTON_BACK, bp::Key::Escape},
                         Case{SDL_CONTROLLER_BUTTON_DPAD_UP, bp::Key::Up},
                         Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, bp::Key::Down}}) {
        SCOPED_TRACE(bp::KeyName(c.key));
        SDL_Event ev{};
        ev.type = SDL_CONTROLLERBUTTONDOWN;
        // SDL stores the button as a Uint8, hence the cast. The release below reuses this event
        // and so names the same button.
        ev.cbutton.button = static_cast<Uint8>(c.button);
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        pump.Pump();
        e.Frame(1.0f / 60);
        EXPECT_TRUE(e.input().GetKeyDown(c.key));
        ev.type = SDL_CONTROLLERBUTTONUP;
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        pump.Pump();
        e.Frame(1.0f / 60);
        // B and BACK share Escape, so a key left held would carry over into the next case.
        EXPECT_FALSE(e.input().GetKey(c.key)) << "nothing stays held";
    }
    // Pairs with SDL_InitSubSystem above, as SDL counts the starts of each subsystem.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
