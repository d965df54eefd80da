#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace bp {

class Engine;
class Log;

struct RenderStats {
    int sprites = 0;
    int uiElements = 0;
    int textRenders = 0;      // text textures made this frame
    int rasterizations = 0;   // SVG rasterizations this frame
    double drawSeconds = 0;   // CPU time spent drawing this frame
};

// Draws the scene with SDL's renderer: world sprites through the scene's camera, then the UI,
// then overlay sprites. Pictures are rasterised once per size and kept across scene loads;
// text is rendered to a texture only when its string changes.
class Renderer final {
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

    std::pair<int, int> OutputSize() const;
    void Render(Engine& engine);
    // Writes the frame last drawn as PNG (the headless target keeps it after presenting).
    bool SaveScreenshot(const std::string& path);
    // Writes the next frame as PNG before it is presented (works with every backend).
    void RequestScreenshot(const std::string& path);
    // Every screenshot that could not be written, as "PATH: reason", in order.
    const std::vector<std::string>& screenshotFailures() const;
    void ToggleFullscreen();
    SDL_Window* window() const;
    const RenderStats& stats() const;
    void SetIcon(const std::string& svgPath);

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bp
