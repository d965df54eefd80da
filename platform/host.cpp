#include "platform/host.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/browser.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "platform/event_pump.h"
#include "platform/frame_pacer.h"
#include "platform/pipe_player.h"
#include "platform/renderer.h"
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
    // Frames that changed the screen; a still screen presents none.
    if (engine.renderer()) j["presentedFrames"] = engine.renderer()->presentedFrames();
    if (hooks.report) hooks.report(engine, j);
    return j;
}

namespace {

// One run of the game: the engine, the window, the script and the frame clock live here rather
// than on the stack, because a browser calls the loop one frame at a time.
class Session {
  public:
    using Clock = std::chrono::steady_clock;

    Session(const CommandLine& cl, const GameHooks& hooks) : cl_(cl), hooks_(hooks) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session() {
        if (engine_) engine_->SetRenderer(nullptr);
        pipe_.reset();
        pump_.reset();
        renderer_.reset();
        engine_.reset();
        if (sdlStarted_) SDL_Quit();
    }

    // Builds everything up to the first scene; false (with the exit code) when it cannot.
    bool Start() {
        if (cl_.headless) {
            SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        const Uint32 sdlFlags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (cl_.headless ? 0 : SDL_INIT_GAMECONTROLLER);
        if (SDL_Init(sdlFlags) != 0) {
            std::fprintf(stderr, "balancepoint: SDL failed to start: %s\n", SDL_GetError());
            return Fail(1);
        }
        sdlStarted_ = true;
        std::string dataDir = cl_.dataDir.empty() ? DefaultDataDir() : cl_.dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (!std::filesystem::is_directory(dataDir)) {
            std::fprintf(stderr, "balancepoint: cannot use data directory %s\n", dataDir.c_str());
            return Fail(1);
        }

        dataLock_ = std::make_unique<DataDirLock>(dataDir);
        if (!dataLock_->held()) {
            RefuseWritesUnder(dataDir);
            std::fprintf(stderr, "balancepoint: the game is already running on %s; this copy runs without saving\n",
                         dataDir.c_str());
        } else {
            RemoveTemporaryLeftovers(dataDir);
        }

        EngineConfig config;
        config.dataDir = dataDir;
        config.assetsDir = GameAssetsDir();
        config.language = cl_.lang;
        config.nullAudio = cl_.headless || cl_.mute;
        config.screenWidth = cl_.width;
        config.screenHeight = cl_.height;
        if (cl_.autopilot) config.flags.push_back("autopilot");
        // The log belongs to the copy that holds the folder.
        if (dataLock_->held()) config.logFile = JoinPath(dataDir, "balancepoint.log");
        config.adFill = cl_.ads;
        config.server = cl_.server;
        // Headless runs repeat: an advert's load takes a fixed number of frames.
        if (cl_.headless) config.adLatencyFrames = 20;
#ifdef __EMSCRIPTEN__
        // The browser gives no threads here: an advert's load takes a fixed number of frames.
        config.adLatencyFrames = 45;
#endif
        engine_ = std::make_unique<Engine>(config, hooks_.services);
        Engine& engine = *engine_;
#ifdef __EMSCRIPTEN__
        engine.log().SetEchoSink(&browser::ConsoleLine);
#endif
        if (cl_.today) engine.clock().SetToday(*cl_.today);
        if (!dataLock_->held())
            engine.log().Warn("data", "another copy of the game holds " + dataDir + "; this copy saves nothing");
        if (cl_.headless) {
            renderer_ = Renderer::CreateHeadless(cl_.width, cl_.height, engine.log());
        } else {
            renderer_ = Renderer::CreateWindowed({cl_.width, cl_.height, cl_.fullscreen, "Balance Point"}, engine.log());
#ifndef __EMSCRIPTEN__
            // A page has its own icons; rasterising this one would only delay the first menu.
            if (renderer_) renderer_->SetIcon(engine.AssetPath("ui/icon.svg"));
#endif
        }
        if (!renderer_) {
            std::fprintf(stderr, "balancepoint: no display; try --headless\n");
            return Fail(1);
        }
        engine.SetRenderer(renderer_.get());
        // SDL starts with text input on; a text field asks for it (and the keyboard) itself.
        engine.device().StopTextInput();
        std::string error;
        if (!cl_.script.empty() && !script_.Load(cl_.script, &error)) {
            std::fprintf(stderr, "balancepoint: %s\n", error.c_str());
            return Fail(2);
        }
        if (hooks_.registerScenes) hooks_.registerScenes(engine);
        if (hooks_.configure) hooks_.configure(engine, cl_);
        if (!engine.HasScene(cl_.scene)) {
            std::fprintf(stderr, "balancepoint: there is no scene with build index %d\n", cl_.scene);
            return Fail(2);
        }
        engine.LoadSceneImmediate(cl_.scene);
        pump_ = std::make_unique<EventPump>(engine, renderer_.get());
        if (cl_.pipe) pipe_ = std::make_unique<PipePlayer>(std::cin, std::cout, std::cerr, hooks_.pipeState);
        pacer_ = std::make_unique<FramePacer>(RefreshRate(*renderer_));
        t0_ = Clock::now();
        last_ = frameStart_ = Seconds();
        return true;
    }

    // One frame; false when the run is over. How long to wait before the next one (seconds)
    // goes to *wait.
    bool Step(double* wait) {
        *wait = 0;
        Engine& engine = *engine_;
        if (pump_->quit() || engine.quitRequested()) return false;
        pump_->Pump();
        if (pump_->quit()) return false;
        if (pipe_) {
            pipe_->WriteState(engine, frame_);
            if (!pipe_->ReadCommands(frame_)) return false;  // end of input: as a close
            pipe_->Apply(engine, frame_);
        }
        script_.Apply(engine, frame_);
        // The accelerated renderer can only be read before it presents.
        if (!cl_.screenshot.empty() && cl_.frames > 0 && frame_ == cl_.frames - 1)
            renderer_->RequestScreenshot(cl_.screenshot), shotRequested_ = true;
        if (hooks_.beforeFrame) hooks_.beforeFrame(engine);
        float dt = 1.0f / 60.0f;
        if (!cl_.headless) {
            const double now = Seconds();
            dt = static_cast<float>(now - last_);
            last_ = now;
        }
        engine.Frame(dt);
        ++frame_;
        // In a browser, what the first menu did not need downloads once that menu is drawn.
        if (frame_ > 2) browser::FollowDeferredAssets(engine.deferredAssets(), engine.config().assetsDir);
        if (cl_.frames > 0 && frame_ >= cl_.frames) return false;
        if (cl_.headless) return true;
        const double now = Seconds();
        *wait = pacer_->FrameDone(now, renderer_->stats().presented, now - frameStart_);
        wakeAt_ = now + *wait;
        return true;
    }

    // Sleeps until the pacer's next frame is due.
    void Wait(double wait) {
        if (wait > 0)
            std::this_thread::sleep_until(
                t0_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wakeAt_)));
        frameStart_ = Seconds();
    }

    // Quit, the last screenshot and the report; the process's exit code.
    int Finish() {
        Engine& engine = *engine_;
        engine.NotifyQuit();
        if (!cl_.screenshot.empty() && !shotRequested_) renderer_->SaveScreenshot(cl_.screenshot);
        // A picture asked for and not written is a failed run, not a quiet one.
        for (const std::string& failure : renderer_->screenshotFailures()) {
            std::fprintf(stderr, "balancepoint: cannot write screenshot %s\n", failure.c_str());
            exitCode_ = 1;
        }
        if (!cl_.report.empty()) {
            std::ofstream out(cl_.report);
            out << MakeReport(engine, hooks_).dump(2) << "\n";
            if (!out) {
                std::fprintf(stderr, "balancepoint: cannot write report %s\n", cl_.report.c_str());
                exitCode_ = 1;
            }
        }
        return exitCode_;
    }

    int exitCode() const { return exitCode_; }
    Engine& engine() { return *engine_; }
    const GameHooks& hooks() const { return hooks_; }

  private:
    bool Fail(int code) {
        exitCode_ = code;
        return false;
    }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - t0_).count(); }

    const CommandLine cl_;
    const GameHooks hooks_;
    bool sdlStarted_ = false;
    std::unique_ptr<DataDirLock> dataLock_;  // before the engine: it outlives the quit save
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Renderer> renderer_;
    Script script_;
    std::unique_ptr<EventPump> pump_;
    std::unique_ptr<PipePlayer> pipe_;
    std::unique_ptr<FramePacer> pacer_;
    Clock::time_point t0_ = Clock::now();
    long frame_ = 0;
    bool shotRequested_ = false;
    double last_ = 0, frameStart_ = 0, wakeAt_ = 0;
    int exitCode_ = 0;
};

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {
Session* g_browserSession = nullptr;  // the page's one game, for the exported calls below
}  // namespace

int RunHost(const CommandLine& cl, const GameHooks& hooks) {
    // The page keeps the game until it closes, so the session is never destroyed here.
    auto* session = new Session(cl, hooks);
    if (!session->Start()) {
        const int code = session->exitCode();
        delete session;
        return code;
    }
    g_browserSession = session;
    // The browser calls each frame at its display's refresh.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* s = static_cast<Session*>(arg);
            double wait = 0;
            if (s->Step(&wait)) return;
            s->Finish();
            emscripten_cancel_main_loop();
            // A tab has nothing to exit to: the page says the game is over instead.
            browser::GameEnded();
        },
        session, 0, 1);
    return 0;
}

}  // namespace bp

// For the page and its tests: the game's state as the run report's JSON, and where a named
// object is on the page (CSS pixels from the top left), or an empty text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_status() {
    static std::string text;
    text = bp::g_browserSession ? bp::MakeReport(bp::g_browserSession->engine(), bp::g_browserSession->hooks()).dump()
                                : std::string("null");
    return text.c_str();
}

// The phone's back gesture, which the page catches, as the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void bp_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        ev.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&ev);
    }
}

// The page going out of play (the phone turned upright, fullscreen left) and back, as an app
// going to the background and returning.
extern "C" EMSCRIPTEN_KEEPALIVE void bp_app_pause(int paused) {
    if (!bp::g_browserSession) return;
    bp::Engine& e = bp::g_browserSession->engine();
    if (e.paused() != (paused != 0)) e.NotifyPause(paused != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_find(const char* name) {
    static std::string text;
    text.clear();
    bp::Vec2 p;
    if (!bp::g_browserSession || !name || !bp::ObjectCentre(bp::g_browserSession->engine(), name, &p))
        return text.c_str();
    bp::Engine& e = bp::g_browserSession->engine();
    const double ratio = emscripten_get_device_pixel_ratio();
    // The canvas may stand off the page's corner, inside the screen's safe area.
    const double left = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
    const double top = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
    nlohmann::json j;
    j["x"] = left + p.x / ratio;
    j["y"] = top + (e.screenHeight() - p.y) / ratio;
    text = j.dump();
    return text.c_str();
}

#else

int RunHost(const CommandLine& cl, const GameHooks& hooks) {
    Session session(cl, hooks);
    if (!session.Start()) return session.exitCode();
    double wait = 0;
    while (session.Step(&wait)) session.Wait(wait);
    return session.Finish();
}

}  // namespace bp

#endif
