#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw_list.h"
#include "engine/frame_renderer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace bp {

class Engine;
class Log;

class GameObject;

// Draws the engine's draw list (engine/draw_list.h) with SDL's renderer. A frame is first
// listed, then drawn only if the list differs from the last one, so a still screen costs no fill and presents nothing. Pictures are rasterised once
// per size; text is rendered to a texture only when its string changes.
class Renderer final : public FrameRenderer {
public:
    struct WindowOptions {
        int width = 1280, height = 720;
        bool fullscreen = false;
        std::string title = "Balance Point";
    };
    static std::unique_ptr<Renderer> CreateWindowed(const WindowOptions& opt, Log& log);
    // Software renderer on an offscreen surface: repeatable and needs no display.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height, Log& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    std::pair<int, int> OutputSize() const override;
    // Draws and presents the frame, unless it would look exactly like the one on screen.
    void Render(Engine& engine) override;
    // The next frame is drawn and presented even if nothing changed (window exposed or resized).
    void Invalidate();
    uint64_t presentedFrames() const;
    // Writes the frame last drawn as PNG (the headless target keeps it after presenting).
    bool SaveScreenshot(const std::string& path);
    // Writes the next frame as PNG before it is presented (works with every backend).
    void RequestScreenshot(const std::string& path);
    // The frame last drawn, 4 bytes a pixel in R, G, B, A order, rows top down (the headless
    // target keeps it after presenting).
    bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height);
    // Every screenshot that could not be written, as "PATH: reason", in order.
    const std::vector<std::string>& screenshotFailures() const;
    void ToggleFullscreen();
    SDL_Window* window() const;
    const RenderStats& stats() const;
    void SetIcon(const std::string& svgPath);
    // While set, every frame lists what it draws into `out` (cleared at the frame's start).
    void SetDrawnItems(std::vector<DrawnItem>* out);

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bp
