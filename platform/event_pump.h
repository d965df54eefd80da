#pragma once

#include <cstdint>
#include <map>

namespace bp {

class Engine;
class Renderer;

// What happened to the window, as the event pump sees it.
enum class WindowChange : uint8_t { Exposed, Resized, FocusLost, FocusGained, Minimized, Restored, MouseLeft };

// Moves SDL's events into the engine: pointers, keys, gamepad, window changes and app pauses.
class EventPump final {
public:
    EventPump(Engine& engine, Renderer* renderer) : engine_(engine), renderer_(renderer) {}

    // Handles every waiting event.
    void Pump();
    // A window change: exposure and resizes redraw a still screen, focus pauses the game.
    void OnWindow(WindowChange change);
    bool quit() const { return quit_; }

private:
    int FingerId(int64_t sdlFinger);

    Engine& engine_;
    Renderer* renderer_;
    // Touch fingers get small stable ids; the mouse is kMousePointer.
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    bool quit_ = false;
};

}  // namespace bp
