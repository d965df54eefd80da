/*
 * Owns the game objects and takes their components from Awake through Start and the per-frame
 * hooks to OnDestroy. Frame runs posted tasks, input, waiting Starts, fixed physics steps, Update,
 * timers, audio and drawing, then frees destroyed objects and loads a requested scene. Destruction
 * has two stages: marking leaves an object in memory, so running loops can still read it, and
 * FlushDestroyed frees it later. Component hooks, timed calls and scene builders run under Guard,
 * which logs an exception and lets the rest go on.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/audio_device.h"
#include "engine/frame_renderer.h"
#include "engine/games_services.h"
#include "engine/paths.h"
#include "engine/physics.h"
#include "engine/ui_system.h"

namespace bp {

Engine::Engine(EngineConfig config, ServicesMaker makeServices) : config_(std::move(config)) {
    // Opened first, so that log lines from the asset loading below can reach the file.
    if (!config_.logFile.empty()) log_.OpenFile(config_.logFile);
    deferred_.Load(config_.assetsDir, log_);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    // Runs once physics and UI exist; the constructors of those two see services_ still unfilled.
    makeServices(*this, services_);
    objects_.reserve(512);
    toStart_.reserve(256);
    startBatch_.reserve(256);
    toWake_.reserve(256);
}

Engine::~Engine() {
    // Tear the scene down with the services still alive, so OnDestroy hooks may use them.
    for (auto& o : objects_)
        if (!o->destroyed()) MarkDestroyed(*o);
    objects_.clear();
    // Released here because members declared after services_, such as the mutex of
    // PostToMainThread, would otherwise be destroyed before it.
    services_.ads.reset();
    services_.games.reset();
}

void Engine::SetGamesServices(std::unique_ptr<GamesServices> games) {
    services_.games = std::move(games);
}

void Engine::SetTextInput(bool on) {
    if (services_.textInput) services_.textInput(on);
}

// Both pointers come from one object in SetRenderer. Attaching null keeps the last screen size and
// makes Frame skip drawing.
void Engine::AttachRenderer(Renderer* r, FrameRenderer* drawer) {
    renderer_ = r;
    drawer_ = drawer;
    if (drawer) {
        const auto [w, h] = drawer->OutputSize();
        SetScreenSize(w, h);
    }
}

void Engine::SetScreenSize(int w, int h) {
    // A size of 0 by 720 becomes 1 by 720, so dividing by the width or height stays defined.
    config_.screenWidth = w > 0 ? w : 1;
    config_.screenHeight = h > 0 ? h : 1;
}

std::string Engine::AssetPath(std::string_view relative) const {
    return JoinPath(config_.assetsDir, std::string(relative));
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder build) {
    for (auto& s : scenes_)
        if (s.index == buildIndex) {
            // Registering an index again replaces its entry, so each index has one scene.
            s = {buildIndex, std::move(name), std::move(build)};
            return;
        }
    scenes_.push_back({buildIndex, std::move(name), std::move(build)});
}

bool Engine::HasScene(int buildIndex) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&](const SceneInfo& s) { return s.index == buildIndex; });
}

void Engine::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        log_.Warn("scene", "no scene with build index " + std::to_string(buildIndex) +
                               "; register it before loading it");
        return;
    }
    // Only noted here; Frame does the load at its end. A second request in the same frame replaces
    // the first, while one for an unknown index leaves it standing.
    pendingScene_ = buildIndex;
}

void Engine::LoadSceneImmediate(int buildIndex) { DoLoadScene(buildIndex); }

void Engine::SetScenesAwaitingAssets(std::vector<int> scenes, int waitingScene) {
    scenesAwaitingAssets_ = std::move(scenes);
    waitingScene_ = waitingScene;
}

void Engine::DoLoadScene(int index) {
    // A listed scene whose deferred files are not all there is swapped for the waiting scene, and
    // its index is kept in awaitedScene_. With scene 3 listed and 9 waiting, loading 3 early
    // builds 9; once Complete() holds, it builds 3. If the waiting scene is not registered, the
    // load goes ahead directly.
    if (index != waitingScene_ && HasScene(waitingScene_) &&
        std::find(scenesAwaitingAssets_.begin(), scenesAwaitingAssets_.end(), index) !=
            scenesAwaitingAssets_.end() &&
        !deferred_.Complete()) {
        awaitedScene_ = index;
        index = waitingScene_;
    }
    const SceneInfo* info = nullptr;
    for (const auto& s : scenes_)
        if (s.index == index) info = &s;
    if (!info) {
        log_.Warn("scene", "no scene with build index " + std::to_string(index));
        return;
    }
    ui_->CancelAll();
    // MarkDestroyed takes children along without asking whether they survive, so a child is kept
    // only if its ancestors are too.
    for (auto& o : objects_)
        if (!o->destroyed() && !o->survivesLoad()) MarkDestroyed(*o);
    FlushDestroyed();
    physics_->RenewIfEmpty();
    // Timers of surviving objects live on; the rest died with their objects.
    activeIndex_ = info->index;
    activeName_ = info->name;
    ++sceneLoads_;
    // RegisterScene can reallocate scenes_ or replace this very entry, which would destroy the
    // function while it runs. For the same reason info must not be used after the build starts.
    SceneBuilder build = info->build;  // the builder may register scenes
    BeginBuild();
    // Guard swallows a builder's exception, so EndBuild still runs and what was built so far
    // wakes.
    Guard(nullptr, "scene build", [&] { build(*this); });
    EndBuild();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    // Objects are held by pointer, so references to them survive growth of the vector. Ids are not
    // reused, which lets MarkDestroyed match timers by id.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++));
    GameObject& o = *objects_.back();
    if (parent) o.SetParent(parent);
    return o;
}

// The component queues for Start at once, even before its Awake; RunStarts holds it back until it
// is awake and active. The sequence number settles the Start order between equal execution orders.
void Engine::OnComponentAdded(Component& c) {
    c.seq_ = nextComponentSeq_++;
    toStart_.push_back(&c);
    if (buildDepth_ > 0)
        toWake_.push_back(&c);
    else
        Wake(c);
}

void Engine::Wake(Component& c) {
    if (c.awoken_ || c.gameObject().destroyed()) return;
    // Set before the hook, so a nested Wake cannot run Awake twice, and an Awake that throws is
    // not retried.
    c.awoken_ = true;
    Guard(&c.gameObject(), "Awake", [&] { c.Awake(); });
}

void Engine::EndBuild() {
    // Only the outermost build wakes anything. An Instantiate inside an Awake below ends a build
    // of its own, which wakes the rest of the list and clears it; the outer loop then stops
    // because the size is 0. An iterator would not survive that.
    if (--buildDepth_ > 0) return;
    // Wake in creation order; components added by an Awake wake too.
    for (size_t i = 0; i < toWake_.size(); ++i) Wake(*toWake_[i]);
    toWake_.clear();
}

// The build stays open until parent, position and rotation are set, so Awake already sees the
// object in place.
GameObject& Engine::Instantiate(const Prefab& prefab, Vec3 position, float rotation,
                                GameObject* parent) {
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = &prefab.build(*this);
    } catch (...) {
        // Without this a throwing template would leave buildDepth_ above 0, and components added
        // later would never wake.
        EndBuild();
        throw;
    }
    if (parent) root->SetParent(parent);
    root->SetPosition(position);
    root->SetRotation(rotation);
    EndBuild();
    return *root;
}

// The flag is set first, so a hook that destroys the same object again returns early. Children get
// OnDestroy before their parent, and components that never woke get none. Timers are flagged after
// the hooks, which also catches those an OnDestroy has just added; they are not erased, since
// RunTimers may be looping over them.
void Engine::MarkDestroyed(GameObject& obj) {
    if (obj.destroyed_) return;
    obj.destroyed_ = true;
    hasDestroyed_ = true;
    for (GameObject* child : obj.children_) MarkDestroyed(*child);
    for (auto& c : obj.components_)
        if (c->awoken_) Guard(&obj, "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& t : timers_)
        if (t.objectId == obj.id()) t.dead = true;
    for (auto& t : newTimers_)
        if (t.objectId == obj.id()) t.dead = true;
}

void Engine::Destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    // The object keeps running until FlushDestroyed, though the lookups by tag and name skip it
    // from now on.
    obj.pendingDestroy_ = true;
    hasDestroyed_ = true;
}

void Engine::DestroyImmediate(GameObject& obj) {
    // Under a parent being destroyed the list is left alone, because MarkDestroyed is looping over
    // it.
    if (obj.parent_ && !obj.parent_->destroyed_) {
        auto& sib = obj.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj), sib.end());
        obj.parent_ = nullptr;
    }
    MarkDestroyed(obj);
}

void Engine::FlushDestroyed() {
    if (!hasDestroyed_) return;
    // Cleared before the hooks run, so a Destroy made by an OnDestroy sets it again for the next
    // flush.
    hasDestroyed_ = false;
    for (auto& o : objects_)
        if (o->pendingDestroy_ && !o->destroyed_) DestroyImmediate(*o);
    // The lists of component pointers are cleaned before the objects are freed, since this test
    // reads the object. Timers can stay: RunTimers checks their dead flag before touching the
    // component.
    auto dead = [](const Component* c) { return c->gameObject().destroyed(); };
    toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), dead), toStart_.end());
    toWake_.erase(std::remove_if(toWake_.begin(), toWake_.end(), dead), toWake_.end());
    // Objects marked straight from DoLoadScene were not detached, so a surviving parent may still
    // list them.
    for (auto& o : objects_)
        if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) {
            auto& sib = o->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
        }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->pendingDestroy_ && o->tag_ == tag && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->pendingDestroy_ && o->tag_ == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->pendingDestroy_ && o->name_ == name) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------- timed calls

void Engine::Invoke(Component& c, std::string name, float delay) {
    // A period of 0 makes RunTimers drop the timer after one call.
    InvokeRepeating(c, std::move(name), delay, 0);
}

void Engine::InvokeRepeating(Component& c, std::string name, float delay, float period) {
    Timer t{&c, c.gameObject().id(), std::move(name), time_.time + std::max(0.0f, delay), period};
    // Timers added while timers run wait for the next pass.
    (runningTimers_ ? newTimers_ : timers_).push_back(std::move(t));
}

void Engine::CancelInvoke(Component& c, std::string_view name) {
    for (auto* list : {&timers_, &newTimers_})
        for (auto& t : *list)
            if (t.component == &c && (name.empty() || t.name == name)) t.dead = true;
}

bool Engine::IsInvoking(const Component& c, std::string_view name) const {
    for (const auto* list : {&timers_, &newTimers_})
        for (const auto& t : *list)
            if (!t.dead && t.component == &c && t.name == name) return true;
    return false;
}

void Engine::RunTimers() {
    runningTimers_ = true;
    for (auto& t : timers_) {
        if (t.dead || t.due > time_.time) continue;
        GameObject& obj = t.component->gameObject();
        if (obj.destroyed()) {
            t.dead = true;
            continue;
        }
        // Rescheduled before the call, so a cancel made inside it holds. The period is added to
        // the due time, not to the current time, and a timer runs once per pass: due at 1.0 with
        // period 0.5, at time 2.1 it runs now and in the next two passes, catching up to 2.5.
        if (t.period > 0)
            t.due += t.period;
        else
            t.dead = true;
        // The turn is used up even when the object is inactive: a single call is lost, a repeating
        // one moves on.
        if (!obj.activeInHierarchy()) continue;
        const auto* fn = t.component->FindCall(t.name);
        if (!fn) {
            log_.Warn("timer", "'" + obj.name() + "' exposes no call named '" + t.name +
                                   "'; Expose() it in the component's constructor or Awake");
            t.dead = true;
            continue;
        }
        Guard(&obj, t.name.c_str(), [&] { (*fn)(); });
    }
    runningTimers_ = false;
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    for (auto& t : newTimers_)
        if (!t.dead) timers_.push_back(std::move(t));
    newTimers_.clear();
}

// ---------------------------------------------------------------- the frame

void Engine::PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(fn));
}

void Engine::RunMainThreadTasks() {
    {
        std::lock_guard lock(tasksMutex_);
        if (tasks_.empty()) return;
        // Tasks run after the lock is released, so a task may post another without deadlock; that
        // one waits for the next frame.
        tasksRunning_.swap(tasks_);
    }
    for (auto& fn : tasksRunning_) Guard(nullptr, "main-thread task", fn);
    tasksRunning_.clear();
}

void Engine::ProcessInput() {
    input_.down_.fill(false);
    for (Key k : input_.pendingKeys_) {
        input_.down_[static_cast<size_t>(k)] = true;
        input_.held_[static_cast<size_t>(k)] = true;
    }
    // Releases come after presses, so a key tapped within one frame reads as down but not held.
    for (Key k : input_.pendingKeysUp_) input_.held_[static_cast<size_t>(k)] = false;
    input_.pendingKeys_.clear();
    input_.pendingKeysUp_.clear();
    // Escape while a field is being typed into ends the typing and nothing else: the back key
    // must not also leave the screen.
    if (InputField* f = ui_->focus(); f && input_.down_[static_cast<size_t>(Key::Escape)]) {
        input_.down_[static_cast<size_t>(Key::Escape)] = false;
        f->EndEdit();
    }
    input_.text_.swap(input_.pendingText_);
    input_.pendingText_.clear();
    // The events are moved out before handling, so one queued meanwhile waits in pending_ for the
    // next frame.
    input_.frame_.swap(input_.pending_);
    input_.pending_.clear();
    for (const auto& p : input_.frame_) ui_->HandlePointer(p);
    input_.frame_.clear();
}

void Engine::RunStarts() {
    // Repeats until no new component is waiting, so objects made by a Start start too.
    while (!toStart_.empty()) {
        startBatch_.clear();
        // Components not yet awake or active are packed to the front of toStart_ and wait for a
        // later call.
        size_t kept = 0;
        for (Component* c : toStart_) {
            if (c->gameObject().destroyed()) continue;
            if (c->awoken_ && c->gameObject().activeInHierarchy())
                startBatch_.push_back(c);
            else
                toStart_[kept++] = c;
        }
        toStart_.resize(kept);
        // Only waiting components are left; without this return the loop would never end.
        if (startBatch_.empty()) return;
        // Lower execution order first, then age: orders 5, 0, 0 with sequence numbers 1, 2, 3
        // start as 2, 3, 1.
        std::stable_sort(startBatch_.begin(), startBatch_.end(),
                         [](const Component* a, const Component* b) {
                             if (a->ExecutionOrder() != b->ExecutionOrder())
                                 return a->ExecutionOrder() < b->ExecutionOrder();
                             return a->seq_ < b->seq_;
                         });
        for (Component* c : startBatch_) {
            // Checked again because an earlier Start in the batch may have destroyed the object.
            if (c->started_ || c->gameObject().destroyed()) continue;
            c->started_ = true;
            Guard(&c->gameObject(), "Start", [&] { c->Start(); });
        }
    }
}

template <class Fn>
void Engine::ForEachStarted(const char* what, uint8_t hook, Fn&& fn) {
    // Objects made during the pass wait for the next one (they have not started yet).
    const size_t n = objects_.size();
    // Indices are used because a hook may add objects and make the vector reallocate.
    for (size_t i = 0; i < n; ++i) {
        GameObject& o = *objects_[i];
        if (o.destroyed_ || !o.activeInHierarchy()) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (c.started_ && (c.hooks_ & hook)) Guard(&o, what, [&] { fn(c); });
        }
    }
}

// FixedUpdate comes first, so what it changes in the physics world counts in this same step.
void Engine::FixedStep() {
    ForEachStarted("FixedUpdate", Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
    physics_->Step(time_.fixedDeltaTime);
    physics_->DispatchContacts();
}

void Engine::Frame(float frameSeconds) {
    // A stall of half a second counts as 0.1 s, about five steps at the default step and time
    // scale, so slow frames cannot pile up ever more physics work.
    const float dt = std::clamp(frameSeconds, 0.0f, kMaxFrameTime);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    RunMainThreadTasks();
    if (services_.beforeInput) services_.beforeInput();
    ProcessInput();
    RunStarts();

    fixedAccumulator_ += static_cast<double>(time_.deltaTime);
    const double step = time_.fixedDeltaTime;
    // Frame time is spent in whole steps: 0.05 s at a step of 0.02 gives two, leaves 0.01 and sets
    // interpolation to 0.5. The tolerance accepts a remainder that rounding left just short of a
    // step. The time scale is tested each round, so a hook that sets it to 0 stops the remaining
    // steps.
    while (fixedAccumulator_ >= step - 1e-9 && time_.timeScale > 0) {
        fixedAccumulator_ -= step;
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
        // Game time moves only here, so timers come due in whole fixed steps.
        time_.time += step;
        FixedStep();
        // Objects made during the step start before the next FixedUpdate or Update.
        RunStarts();
    }
    if (time_.timeScale <= 0) fixedAccumulator_ = 0;
    time_.interpolation = static_cast<float>(std::clamp(fixedAccumulator_ / step, 0.0, 1.0));

    ForEachStarted("Update", Component::kUpdateHook, [](Component& c) { c.Update(); });
    RunTimers();
    services_.audio->Update();
    if (drawer_) drawer_->Render(*this);
    FlushDestroyed();
    if (pendingScene_ >= 0) {
        const int next = pendingScene_;
        // Cleared before loading, so a LoadScene called by the new scene's builder or an Awake is
        // kept for the next frame.
        pendingScene_ = -1;
        DoLoadScene(next);
    }
}

// Unlike ForEachStarted, this also reaches inactive objects and those added during the pass, as
// the size is read anew each round.
template <class Fn>
void Engine::ForEachAwoken(const char* what, Fn&& fn) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.destroyed_) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (c.awoken_) Guard(&o, what, [&] { fn(c); });
        }
    }
}

void Engine::NotifyPause(bool paused) {
    // Set before the hooks, so paused() already gives them the new state.
    appPaused_ = paused;
    ForEachAwoken("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(paused); });
}

// Only tells the components; their OnDestroy comes when the objects are destroyed, at the latest
// in the engine's destructor.
void Engine::NotifyQuit() {
    ForEachAwoken("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace bp
