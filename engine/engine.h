// engine/: what a scene is made of and how it runs (objects, components, scenes, time and
// timers, physics, the UI toolkit, the draw list); no SDL, OpenAL or Emscripten (docs/layout.md).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/deferred_assets.h"
#include "engine/engine_services.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefab.h"

namespace bp {

class FrameRenderer;
class PhysicsWorld;
class Renderer;
class UiSystem;

struct Time {
    float deltaTime = 0;          // scaled, capped frame time (0 while the time scale is 0)
    float unscaledDeltaTime = 0;  // capped frame time
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;              // scaled game time
    double unscaledTime = 0;
    uint64_t frameCount = 0;
    float interpolation = 0;      // share of a fixed step since the last physics step, 0..1
};

// What the engine is given by its host (the app or a test).
struct EngineConfig {
    int screenWidth = 1280;   // pixels; a renderer replaces these with its output size
    int screenHeight = 720;
    std::string dataDir{};    // persistent data directory (must exist)
    std::string assetsDir{};  // resources root
    std::string language{};   // device language override ("ru", "en_US"...); empty: ask the OS
    bool nullAudio = true;
    // The advert stand-in: "always", "never" or otherwise random fill; when 0 or more, the
    // frames a load takes, so a run repeats.
    std::string adFill{};
    int adLatencyFrames = -1;
    std::string logFile{};    // the development log's file; empty: stderr only
    std::string server{};     // the score server's URL (--server); empty: the "Server" preference
    // Switches the host passes on to the game ("autopilot", ...).
    std::vector<std::string> flags{};
    bool HasFlag(std::string_view f) const {
        for (const auto& x : flags)
            if (x == f) return true;
        return false;
    }
};

// The engine: scenes, objects, hooks, time, timed calls and the platform services.
// One per process in the game; tests make as many as they like (there are no globals).
class Engine final {
public:
    // makeServices gives the engine its devices and SDK stand-ins as it starts.
    explicit Engine(EngineConfig config, ServicesMaker makeServices = StandardServices);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- scenes
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
    bool HasScene(int buildIndex) const;
    // Requests a load at the end of the current frame (replacing all but surviving objects).
    void LoadScene(int buildIndex);
    // Loads now; for the host before the first frame and for tests.
    void LoadSceneImmediate(int buildIndex);
    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    // Counts every scene load, so a caller can tell a reload of the same scene from no load.
    uint64_t sceneLoads() const { return sceneLoads_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    // Scenes drawn from files that may not have arrived yet (DeferredAssets): loading one of
    // them before every deferred file is there loads `waitingScene` instead, which loads the
    // awaited scene once they are.
    void SetScenesAwaitingAssets(std::vector<int> scenes, int waitingScene);
    int awaitedScene() const { return awaitedScene_; }

    // ---- objects
    // Creates an empty active object. Components added while a scene or template is being built
    // wake when the build ends; added at any other time they wake at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Vec3 position, float rotation = 0,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const PrefabRef& prefab, Vec3 position, float rotation = 0,
                            GameObject* parent = nullptr) {
        return Instantiate(*prefab, position, rotation, parent);
    }
    // Destroys at the end of the frame (the object and its children).
    void Destroy(GameObject& obj);
    // Destroys within the call: hooks OnDestroy, lookups and steps stop seeing it at once.
    void DestroyImmediate(GameObject& obj);

    // Lookups see active, live objects only, in creation order; an object whose destruction
    // was requested is no longer found, even before the end of the frame.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;  // also finds inactive objects
    template <class T>
    T* FindObjectOfType() const;
    // The component T on the first active object tagged `tag`, or null.
    template <class T>
    T* FindComponentWithTag(std::string_view tag) const {
        GameObject* o = FindWithTag(tag);
        return o ? o->GetComponent<T>() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- time
    const Time& time() const { return time_; }
    float deltaTime() const { return time_.deltaTime; }
    float fixedDeltaTime() const { return time_.fixedDeltaTime; }
    float timeScale() const { return time_.timeScale; }
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    static constexpr float kMaxFrameTime = 0.1f;

    // ---- timed calls, in scaled game time, by the name a component exposed
    void Invoke(Component& c, std::string name, float delay);
    void InvokeRepeating(Component& c, std::string name, float delay, float period);
    void CancelInvoke(Component& c, std::string_view name = {});
    bool IsInvoking(const Component& c, std::string_view name) const;

    // ---- the frame
    // Runs one frame of `frameSeconds` real time (capped at kMaxFrameTime).
    void Frame(float frameSeconds);
    void NotifyPause(bool paused);
    void NotifyQuit();
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool paused() const { return appPaused_; }

    // Work handed over from other threads (SDK substitutes); runs at the start of the next frame.
    void PostToMainThread(std::function<void()> fn);

    // ---- services
    Log& log() { return log_; }
    Input& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    AudioDevice& audio() { return *services_.audio; }
    Prefs& prefs() { return *services_.prefs; }
    Device& device() { return *services_.device; }
    AdsSdk& ads() { return *services_.ads; }
    GamesServices& games() { return *services_.games; }
    const GamesServices& games() const { return *services_.games; }
    // A platform's own games-services SDK in place of the local substitute.
    void SetGamesServices(std::unique_ptr<GamesServices> games);
    Clock& clock() { return *services_.clock; }
    // Asks for the system's text input (and a phone's on-screen keyboard), or gives it back.
    void SetTextInput(bool on);
    Renderer* renderer() const { return renderer_; }
    // Draws each frame from now on; R is a FrameRenderer (the platform's Renderer).
    template <class R>
    void SetRenderer(R* r) {
        AttachRenderer(r, r);
    }
    void SetRenderer(std::nullptr_t) { AttachRenderer(nullptr, nullptr); }
    const EngineConfig& config() const { return config_; }
    int screenWidth() const { return config_.screenWidth; }
    int screenHeight() const { return config_.screenHeight; }
    void SetScreenSize(int w, int h);
    std::string AssetPath(std::string_view relative) const;
    DeferredAssets& deferredAssets() { return deferred_; }

    // Runs fn, catching and logging what it throws with the object's name.
    template <class Fn>
    void Guard(const GameObject* obj, const char* what, Fn&& fn);

private:
    struct SceneInfo {
        int index;
        std::string name;
        SceneBuilder build;
    };
    struct Timer {
        Component* component;
        uint64_t objectId;
        std::string name;
        double due;
        float period;  // <= 0: once
        bool dead = false;
    };

    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void Wake(Component& c);
    void RunStarts();
    void FixedStep();
    void RunTimers();
    void FlushDestroyed();
    void DoLoadScene(int index);
    void MarkDestroyed(GameObject& obj);
    void ProcessInput();
    void RunMainThreadTasks();
    friend class GameObject;
    void OnComponentAdded(Component& c);
    void AttachRenderer(Renderer* r, FrameRenderer* drawer);
    template <class Fn>
    void ForEachAwoken(const char* what, Fn&& fn);
    template <class Fn>
    void ForEachStarted(const char* what, uint8_t hook, Fn&& fn);

    EngineConfig config_;
    Log log_;
    Input input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    EngineServices services_;
    Renderer* renderer_ = nullptr;
    FrameRenderer* drawer_ = nullptr;

    std::vector<SceneInfo> scenes_;
    int activeIndex_ = -1;
    std::string activeName_;
    int pendingScene_ = -1;
    uint64_t sceneLoads_ = 0;
    DeferredAssets deferred_;
    std::vector<int> scenesAwaitingAssets_;
    int waitingScene_ = -1;
    int awaitedScene_ = -1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> toWake_;
    std::vector<Component*> toStart_;
    std::vector<Component*> startBatch_;
    bool hasDestroyed_ = false;
    int buildDepth_ = 0;
    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentSeq_ = 1;

    Time time_;
    double fixedAccumulator_ = 0;
    std::vector<Timer> timers_;
    std::vector<Timer> newTimers_;
    bool runningTimers_ = false;

    bool quitRequested_ = false;
    bool appPaused_ = false;

    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> tasksRunning_;
};

template <class T>
T* Engine::FindObjectOfType() const {
    for (const auto& o : objects_) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class Fn>
void Engine::Guard(const GameObject* obj, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log_.Warn("engine", std::string(what) + " of '" + (obj ? obj->name() : std::string("?")) +
                                "' failed: " + e.what());
    } catch (...) {
        log_.Warn("engine", std::string(what) + " of '" + (obj ? obj->name() : std::string("?")) +
                                "' failed with an unknown exception");
    }
}

}  // namespace bp
