#include "platform/host.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ads_sdk.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/script.h"

namespace bp {

namespace {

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
    if (sc == SDL_SCANCODE_0) return Key::Num0;
    return Key::Unknown;
}

// Touch fingers get small stable ids; the mouse is kMousePointer.
class FingerIds {
public:
    int Get(SDL_FingerID f) {
        auto it = ids_.find(f);
        if (it != ids_.end()) return it->second;
        return ids_[f] = next_++;
    }
    void Release(SDL_FingerID f) { ids_.erase(f); }

private:
    std::map<SDL_FingerID, int> ids_;
    int next_ = 1;
};

struct Backend {
    Backend(Engine& e, Renderer* r) : engine(e), renderer(r) {}
    Engine& engine;
    Renderer* renderer;
    FingerIds fingers;
    bool mouseDown = false;
    bool quit = false;

    void Pump() {
        SDL_Event ev;
        Input& in = engine.input();
        const float W = static_cast<float>(engine.screenWidth());
        const float H = static_cast<float>(engine.screenHeight());
        // Window coordinates may differ from renderer pixels on high-DPI screens.
        float sx = 1, sy = 1;
        if (renderer && renderer->window()) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(renderer->window(), &ww, &wh);
            if (ww > 0 && wh > 0) sx = W / ww, sy = H / wh;
        }
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        if (!engine.paused()) engine.NotifyPause(true);
                    } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                               ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                        if (engine.paused()) engine.NotifyPause(false);
                    }
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    if (!engine.paused()) engine.NotifyPause(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    if (engine.paused()) engine.NotifyPause(false);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    const int id = fingers.Get(ev.tfinger.fingerId);
                    const Vec2 p{ev.tfinger.x * W, (1.0f - ev.tfinger.y) * H};
                    const PointerPhase ph = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                                            : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                                      : PointerPhase::Move;
                    in.PushPointer(id, ph, p);
                    if (ev.type == SDL_FINGERUP) fingers.Release(ev.tfinger.fingerId);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown = ev.type == SDL_MOUSEBUTTONDOWN;
                    in.PushPointer(kMousePointer, mouseDown ? PointerPhase::Down : PointerPhase::Up,
                                   {ev.button.x * sx, H - ev.button.y * sy});
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                    in.PushPointer(kMousePointer, PointerPhase::Move, {ev.motion.x * sx, H - ev.motion.y * sy});
                    break;
                case SDL_KEYDOWN: {
                    const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                    if ((ev.key.keysym.scancode == SDL_SCANCODE_F11 ||
                         (alt && ev.key.keysym.scancode == SDL_SCANCODE_RETURN)) &&
                        !ev.key.repeat) {
                        if (renderer) renderer->ToggleFullscreen();
                        break;
                    }
                    if (ev.key.repeat) {
                        if (ev.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) in.PushKeyDown(Key::Backspace);
                        break;
                    }
                    in.PushKeyDown(MapKey(ev.key.keysym.scancode));
                    break;
                }
                case SDL_KEYUP: in.PushKeyUp(MapKey(ev.key.keysym.scancode)); break;
                case SDL_TEXTINPUT: in.PushText(ev.text.text); break;
                case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(ev.cdevice.which); break;
                case SDL_CONTROLLERAXISMOTION: {
                    const float v = std::max(0, static_cast<int>(ev.caxis.value)) / 32767.0f;
                    if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) in.throttleAxis = v;
                    if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) in.brakeAxis = v;
                    break;
                }
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    Key k = Key::Unknown;
                    switch (ev.cbutton.button) {
                        case SDL_CONTROLLER_BUTTON_B:
                        case SDL_CONTROLLER_BUTTON_BACK: k = Key::Escape; break;
                        case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
                        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
                        default: break;
                    }
                    if (k == Key::Unknown) break;
                    // Buttons go up as well as down, so nothing stays held.
                    if (ev.type == SDL_CONTROLLERBUTTONDOWN)
                        in.PushKeyDown(k);
                    else
                        in.PushKeyUp(k);
                    break;
                }
                default: break;
            }
        }
    }
};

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
                    Backend backend(engine, renderer.get());
                    long frame = 0;
                    bool shotRequested = false;
                    Uint64 last = SDL_GetPerformanceCounter();
                    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
                    while (!backend.quit && !engine.quitRequested()) {
                        backend.Pump();
                        if (backend.quit) break;
                        script.Apply(engine, frame);
                        // The accelerated renderer can only be read before it presents.
                        if (!cl.screenshot.empty() && cl.frames > 0 && frame == cl.frames - 1)
                            renderer->RequestScreenshot(cl.screenshot), shotRequested = true;
                        if (hooks.beforeFrame) hooks.beforeFrame(engine);
                        float dt = 1.0f / 60.0f;
                        if (!cl.headless) {
                            const Uint64 now = SDL_GetPerformanceCounter();
                            dt = static_cast<float>((now - last) / freq);
                            last = now;
                        }
                        engine.Frame(dt);
                        ++frame;
                        if (cl.frames > 0 && frame >= cl.frames) break;
                        if (!cl.headless && dt < 1.0f / 240.0f) SDL_Delay(2);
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
