#include "platform/host.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/ads_sdk.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/event_pump.h"
#include "platform/frame_pacer.h"
#include "platform/renderer.h"
#include "platform/pipe_player.h"
#include "platform/script.h"

namespace bp {

namespace {

// Installed games find their assets beside the program; built ones in the source tree.
std::string GameAssetsDir() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "balancepoint" / "assets";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec))
            return std::filesystem::weakly_canonical(installed, ec).string();
    }
    return BP_SOURCE_ASSETS_DIR;
}

// The refresh rate of the display the window is on; 60 when the display does not say.
double RefreshRate(Renderer& renderer) {
    SDL_DisplayMode mode{};
    SDL_Window* w = renderer.window();
    const int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace

nlohmann::ordered_json MakeReport(Engine& engine, const GameHooks& hooks) {
    nlohmann::ordered_json j;
    j["scene"] = engine.activeSceneIndex();
    j["sceneName"] = engine.activeSceneName();
    j["timeScale"] = engine.timeScale();
    j["frames"] = engine.time().frameCount;
    if (hooks.report) hooks.report(engine, j);
    return j;
}

int RunHost(const CommandLine& cl, const GameHooks& hooks) {
    if (cl.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    const Uint32 sdlFlags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (cl.headless ? 0 : SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(sdlFlags) != 0) {
        std::fprintf(stderr, "balancepoint: SDL failed to start: %s\n", SDL_GetError());
        return 1;
    }
    std::string dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir)) {
        std::fprintf(stderr, "balancepoint: cannot use data directory %s\n", dataDir.c_str());
        SDL_Quit();
        return 1;
    }

    EngineConfig config;
    config.dataDir = dataDir;
    config.assetsDir = GameAssetsDir();
    config.language = cl.lang;
    config.nullAudio = cl.headless || cl.mute;
    config.screenWidth = cl.width;
    config.screenHeight = cl.height;
    if (cl.autopilot) config.flags.push_back("autopilot");
    config.logFile = JoinPath(dataDir, "balancepoint.log");
    int exitCode = 0;
    {
        Engine engine(config);
        engine.ads().fill = cl.ads == "always" ? AdFill::Always : cl.ads == "never" ? AdFill::Never
                                                                                    : AdFill::Random;
        // Headless runs repeat: an advert's load takes a fixed number of frames.
        if (cl.headless) engine.ads().latencyFrames = 20;
        std::unique_ptr<Renderer> renderer;
        if (cl.headless) {
            renderer = Renderer::CreateHeadless(cl.width, cl.height, engine.log());
        } else {
            renderer = Renderer::CreateWindowed({cl.width, cl.height, cl.fullscreen, "Balance Point"}, engine.log());
            if (renderer) renderer->SetIcon(engine.AssetPath("ui/icon.svg"));
        }
        if (!renderer) {
            std::fprintf(stderr, "balancepoint: no display; try --headless\n");
            exitCode = 1;
        } else {
            engine.SetRenderer(renderer.get());
            Script script;
            std::string error;
            if (!cl.script.empty() && !script.Load(cl.script, &error)) {
                std::fprintf(stderr, "balancepoint: %s\n", error.c_str());
                exitCode = 2;
            } else {
                if (hooks.registerScenes) hooks.registerScenes(engine);
                if (hooks.configure) hooks.configure(engine, cl);
                if (!engine.HasScene(cl.scene)) {
                    std::fprintf(stderr, "balancepoint: there is no scene with build index %d\n", cl.scene);
                    exitCode = 2;
                } else {
                    engine.LoadSceneImmediate(cl.scene);
                    EventPump pump(engine, renderer.get());
                    FramePacer pacer(RefreshRate(*renderer));
                    using Clock = std::chrono::steady_clock;
                    const Clock::time_point t0 = Clock::now();
                    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
                    long frame = 0;
                    bool shotRequested = false;
                    std::unique_ptr<PipePlayer> pipe;
                    if (cl.pipe) pipe = std::make_unique<PipePlayer>(std::cin, std::cout, std::cerr, hooks.pipeState);
                    double last = seconds(), frameStart = last;
                    while (!pump.quit() && !engine.quitRequested()) {
                        pump.Pump();
                        if (pump.quit()) break;
                        if (pipe) {
                            pipe->WriteState(engine, frame);
                            if (!pipe->ReadCommands(frame)) break;  // end of input: as a close
                            pipe->Apply(engine, frame);
                        }
                        script.Apply(engine, frame);
                        // The accelerated renderer can only be read before it presents.
                        if (!cl.screenshot.empty() && cl.frames > 0 && frame == cl.frames - 1)
                            renderer->RequestScreenshot(cl.screenshot), shotRequested = true;
                        if (hooks.beforeFrame) hooks.beforeFrame(engine);
                        float dt = 1.0f / 60.0f;
                        if (!cl.headless) {
                            const double now = seconds();
                            dt = static_cast<float>(now - last);
                            last = now;
                        }
                        engine.Frame(dt);
                        ++frame;
                        if (cl.frames > 0 && frame >= cl.frames) break;
                        if (cl.headless) continue;
                        const double now = seconds();
                        const double wait = pacer.FrameDone(now, renderer->stats().presented, now - frameStart);
                        if (wait > 0)
                            std::this_thread::sleep_until(
                                t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(now + wait)));
                        frameStart = seconds();
                    }
                    engine.NotifyQuit();
                    if (!cl.screenshot.empty() && !shotRequested) renderer->SaveScreenshot(cl.screenshot);
                    // A picture asked for and not written is a failed run, not a quiet one.
                    for (const std::string& failure : renderer->screenshotFailures()) {
                        std::fprintf(stderr, "balancepoint: cannot write screenshot %s\n", failure.c_str());
                        exitCode = 1;
                    }
                    if (!cl.report.empty()) {
                        std::ofstream out(cl.report);
                        out << MakeReport(engine, hooks).dump(2) << "\n";
                        if (!out) {
                            std::fprintf(stderr, "balancepoint: cannot write report %s\n", cl.report.c_str());
                            exitCode = 1;
                        }
                    }
                }
            }
        }
        engine.SetRenderer(nullptr);
    }
    SDL_Quit();
    return exitCode;
}

}  // namespace bp
