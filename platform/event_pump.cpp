/*
 * Drains SDL's event queue into the engine's input, once per Pump call. Positions are turned into
 * renderer pixels with y counted from the bottom, and key codes and gamepad buttons become the
 * engine's own keys. Window events are first reduced to a WindowChange and then handled by
 * OnWindow, which pauses or resumes the engine, asks for a redraw or clears the hover. Touch ids
 * last from a finger's first event to its lift, so they carry over between calls.
 */
#include "platform/event_pump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "platform/renderer.h"
#include "engine/ui_system.h"

namespace bp {

namespace {

// Letters and the digits 1 to 9 are mapped by their distance from the first of the run, so Key
// must keep A to Z and Num1 to Num9 consecutive and in order: C is two past A in SDL and becomes
// Key::A + 2. Anything without a match becomes Key::Unknown.
Key MapKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_F11: return Key::F11;
        default: break;
    }
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    // SDL places 0 after 9, not before 1, so it cannot share the run above.
    if (sc == SDL_SCANCODE_0) return Key::Num0;
    return Key::Unknown;
}

// On false, *out is left unset, so the caller must test the result before using it.
bool MapWindow(uint8_t event, WindowChange* out) {
    switch (event) {
        case SDL_WINDOWEVENT_EXPOSED: *out = WindowChange::Exposed; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED: *out = WindowChange::Resized; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: *out = WindowChange::FocusLost; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: *out = WindowChange::FocusGained; return true;
        case SDL_WINDOWEVENT_MINIMIZED: *out = WindowChange::Minimized; return true;
        case SDL_WINDOWEVENT_RESTORED: *out = WindowChange::Restored; return true;
        case SDL_WINDOWEVENT_LEAVE: *out = WindowChange::MouseLeft; return true;
        default: return false;
    }
}

}  // namespace

// Hands out the next number the first time a finger is seen and the same one until Pump erases it.
// Numbers are not reused: with fingers 1 and 2 down, lifting 1 and touching again gives 3.
int EventPump::FingerId(int64_t sdlFinger) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    return fingers_[sdlFinger] = nextFinger_++;
}

void EventPump::OnWindow(WindowChange change) {
    switch (change) {
        case WindowChange::Exposed:
        case WindowChange::Resized:
            if (renderer_) renderer_->Invalidate();
            break;
        case WindowChange::FocusLost:
        case WindowChange::Minimized:
            // Minimising can bring a focus loss as well, so an engine already paused is not
            // notified again.
            if (!engine_.paused()) engine_.NotifyPause(true);
            break;
        case WindowChange::FocusGained:
        case WindowChange::Restored:
            if (engine_.paused()) engine_.NotifyPause(false);
            if (renderer_) renderer_->Invalidate();
            break;
        case WindowChange::MouseLeft:
            engine_.ui().ClearHover();
            break;
    }
}

// The screen size and scale are read once before the loop, so a resize handled in it affects
// pointer positions only from the next call.
void EventPump::Pump() {
    SDL_Event ev;
    Input& in = engine_.input();
    const float W = static_cast<float>(engine_.screenWidth());
    const float H = static_cast<float>(engine_.screenHeight());
    // Window coordinates may differ from renderer pixels on high-DPI screens.
    float sx = 1, sy = 1;
    if (renderer_ && renderer_->window()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(renderer_->window(), &ww, &wh);
        // A window 800 wide on a 1600 pixel screen gives sx = 2, so a click at x 100 lands at 200.
        // A zero size keeps the scale at 1 and avoids dividing by zero.
        if (ww > 0 && wh > 0) sx = W / ww, sy = H / wh;
    }
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            // The rest of the queue is still handled; the flag stays set for the caller to read.
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT: {
                WindowChange change;
                if (MapWindow(ev.window.event, &change)) OnWindow(change);
                break;
            }
            case SDL_APP_WILLENTERBACKGROUND:
                if (!engine_.paused()) engine_.NotifyPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (engine_.paused()) engine_.NotifyPause(false);
                if (renderer_) renderer_->Invalidate();
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int id = FingerId(ev.tfinger.fingerId);
                // SDL gives touches as fractions of the window from the top left, so they need no
                // sx or sy. With H = 720, a y of 0.25 becomes 540.
                const Vec2 p{ev.tfinger.x * W, (1.0f - ev.tfinger.y) * H};
                const PointerPhase ph = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                                        : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                                  : PointerPhase::Move;
                in.PushPointer(id, ph, p);
                // Erased only after the push, so the lift carries the same id as the touch it
                // ends.
                if (ev.type == SDL_FINGERUP) fingers_.erase(ev.tfinger.fingerId);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL can also report a touch as a mouse event; those are dropped, or one tap
                // would arrive as two pointers.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
                in.PushPointer(kMousePointer, mouseDown_ ? PointerPhase::Down : PointerPhase::Up,
                               {ev.button.x * sx, H - ev.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                // Moves with no button down are hovering.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                in.PushPointer(kMousePointer, PointerPhase::Move, {ev.motion.x * sx, H - ev.motion.y * sy});
                break;
            case SDL_KEYDOWN: {
                const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                // The shortcut is used up here and its key down is not passed on. Repeats are
                // excluded, so holding the keys does not flip the mode back and forth.
                if ((ev.key.keysym.scancode == SDL_SCANCODE_F11 ||
                     (alt && ev.key.keysym.scancode == SDL_SCANCODE_RETURN)) &&
                    !ev.key.repeat) {
                    if (renderer_) renderer_->ToggleFullscreen();
                    break;
                }
                if (ev.key.repeat) {
                    // Backspace alone repeats, so holding it keeps deleting; other held keys count
                    // as one press.
                    if (ev.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) in.PushKeyDown(Key::Backspace);
                    break;
                }
                in.PushKeyDown(MapKey(ev.key.keysym.scancode));
                break;
            }
            case SDL_KEYUP: in.PushKeyUp(MapKey(ev.key.keysym.scancode)); break;
            case SDL_TEXTINPUT: in.PushText(ev.text.text); break;
            // SDL sends a controller's button and axis events only once it has been opened.
            case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(ev.cdevice.which); break;
            case SDL_CONTROLLERAXISMOTION: {
                // Negative values are cut to 0 and 32767 gives 1, so a half-pulled trigger of
                // 16384 reads about 0.5.
                const float v = std::max(0, static_cast<int>(ev.caxis.value)) / 32767.0f;
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) in.throttleAxis = v;
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) in.brakeAxis = v;
                // Small values are ignored so that drift does not count as gamepad use. The check
                // covers whichever axis moved, not just the triggers.
                if (v > 0.1f) in.NoteGamepad();
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Key k = Key::Unknown;
                switch (ev.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_A: k = Key::Return; break;  // a panel's main button
                    case SDL_CONTROLLER_BUTTON_B:
                    case SDL_CONTROLLER_BUTTON_BACK: k = Key::Escape; break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
                    default: break;
                }
                if (k != Key::Unknown) {
                    // Buttons go up as well as down, so nothing stays held.
                    if (ev.type == SDL_CONTROLLERBUTTONDOWN)
                        in.PushKeyDown(k);
                    else
                        in.PushKeyUp(k);
                }
                // Buttons with no key mapped still count as gamepad use, on the press only.
                if (ev.type == SDL_CONTROLLERBUTTONDOWN) in.NoteGamepad();
                break;
            }
            default: break;
        }
    }
}

}  // namespace bp
