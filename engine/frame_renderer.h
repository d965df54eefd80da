#pragma once

#include <utility>

namespace bp {

class Engine;

// What the engine needs of whatever draws its frames (platform/renderer.h is SDL's).
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // Pixels.
    virtual std::pair<int, int> OutputSize() const = 0;
    // Draws the engine's scene at the end of a frame.
    virtual void Render(Engine& engine) = 0;
};

}  // namespace bp
