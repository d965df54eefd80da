#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace bp {

enum class Key : uint8_t {
    Unknown, Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, F11,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};

const char* KeyName(Key k);
Key KeyFromName(const std::string& name);  // "Escape", "space", "a", "Left"...; Unknown if none

enum class PointerPhase : uint8_t { Down, Move, Up };

// One pointer event in screen pixels, y up from the bottom edge.
// Every touch finger is its own pointer; the mouse is pointer kMousePointer.
struct PointerInput {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
};

constexpr int kMousePointer = -1;
// Pointer ids from here up belong to programs that drive the pads (keys, the autopilot), not
// to a hand.
constexpr int kFirstSyntheticPointer = 1'000'000;

// What the player last played with: a finger or the mouse on the screen, the keyboard, or a
// gamepad. Hints name its controls.
enum class InputSource : uint8_t { Touch, Keys, Gamepad };

// Input gathered between frames; the engine consumes it at the start of the next frame.
class Input final {
public:
    void PushPointer(int id, PointerPhase phase, Vec2 screenPos) {
        pending_.push_back({id, phase, screenPos});
        if (phase == PointerPhase::Down && id < kFirstSyntheticPointer) source_ = InputSource::Touch;
    }
    void PushKeyDown(Key k) {
        pendingKeys_.push_back(k);
        if (PlaysWith(k)) source_ = InputSource::Keys;
    }
    // A gamepad's trigger or button was used (its buttons arrive as keys as well).
    void NoteGamepad() { source_ = InputSource::Gamepad; }
    InputSource lastSource() const { return source_; }
    void PushKeyUp(Key k) { pendingKeysUp_.push_back(k); }
    void PushText(const std::string& utf8) { pendingText_ += utf8; }

    // Went down in this frame.
    bool GetKeyDown(Key k) const { return down_[static_cast<size_t>(k)]; }
    // Held now.
    bool GetKey(Key k) const { return held_[static_cast<size_t>(k)]; }
    // Text typed in this frame (UTF-8).
    const std::string& text() const { return text_; }

    // Analog axes that a gamepad sets (0..1); read by the pad drivers.
    float throttleAxis = 0;
    float brakeAxis = 0;

private:
    friend class Engine;
    // Keys a player rides or types with; not the back key, which a phone has as well.
    static bool PlaysWith(Key k) {
        return k != Key::Unknown && k != Key::Escape && k != Key::F11 && k != Key::Tab && k != Key::Return &&
               k != Key::Backspace && k != Key::LeftAlt && k != Key::RightAlt;
    }
    InputSource source_ = InputSource::Keys;
    std::vector<PointerInput> pending_;
    std::vector<PointerInput> frame_;
    std::vector<Key> pendingKeys_, pendingKeysUp_;
    std::string pendingText_, text_;
    std::array<bool, static_cast<size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
};

}  // namespace bp
