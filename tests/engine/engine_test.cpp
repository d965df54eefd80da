/*
 * Steps an engine by hand, one frame at a time, and checks when it calls component hooks, timers,
 * destruction and scene loads, along with object lookups and transforms. Probe components write
 * "object:hook" lines into a journal owned by the fixture, and the tests compare those lines by
 * order, count or presence. Time passes only through the dt given to Frame, so the expected
 * numbers of fixed steps and timer calls can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/engine.h"
#include "engine/physics.h"

namespace bp {
namespace {

// Records every hook it sees into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Add(const GameObject& o, const std::string& what) { lines.push_back(o.name() + ":" + what); }
    // Gives lines.size() for a line that was never recorded, which sorts after every recorded one.
    // Index(a) < Index(b) thus proves that a was recorded, but needs Has or a count to prove the
    // same of b.
    size_t Index(const std::string& l) const {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), l) - lines.begin());
    }
    bool Has(const std::string& l) const { return Index(l) < lines.size(); }
};

class Probe : public Component {
public:
    // Keeps only a pointer to the journal, which must outlive the component.
    explicit Probe(Journal* j, int order = 0) : j_(j), order_(order) {}
    void Awake() override { j_->Add(gameObject(), "Awake"); }
    void Start() override { j_->Add(gameObject(), "Start"); }
    void FixedUpdate() override { j_->Add(gameObject(), "FixedUpdate"); }
    void Update() override { j_->Add(gameObject(), "Update"); }
    void OnDestroy() override { j_->Add(gameObject(), "OnDestroy"); }
    void OnApplicationPause(bool p) override { j_->Add(gameObject(), p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { j_->Add(gameObject(), "Quit"); }
    int ExecutionOrder() const override { return order_; }

private:
    Journal* j_;
    int order_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : e(EngineConfig{.dataDir = Dir()}) {}
    // Static, because it runs while the engine member is still being constructed. The process id
    // keeps test processes that run at the same time apart, while tests within one process share
    // the folder.
    static std::string Dir() {
        auto d = std::filesystem::temp_directory_path() / ("bp_engine_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }
    // The tag is set before the probe is added, because outside a scene build AddComponent wakes
    // the component at once.
    GameObject& Make(const std::string& name, const std::string& tag = "", int order = 0) {
        GameObject& o = e.CreateObject(name);
        o.SetTag(tag);
        o.AddComponent<Probe>(&j, order);
        return o;
    }
    // The default of 0.02 s is one fixed step, so a plain Frame() runs FixedUpdate and Update once
    // each.
    void Frame(float dt = 0.02f) { e.Frame(dt); }
    // Declared before the engine, so it is destroyed after it and stays valid for anything a probe
    // records while the engine shuts down.
    Journal j;
    Engine e;
};

// A subclass that overrides nothing itself: its parent's hooks are still its own.
class QuietProbe : public Probe {
public:
    using Probe::Probe;
};

// Overrides nothing per step: the engine may stop calling those hooks; every other kind of
// component still gets each one every step.
class Idle : public Component {};

TEST_F(EngineTest, StepHooksRunEveryStepForEveryClassThatHasThem) {
    GameObject& a = Make("a");
    e.CreateObject("b").AddComponent<QuietProbe>(&j);
    // Idle sits on the same object as a probe, so skipping its empty hooks must not cost the probe
    // its calls.
    a.AddComponent<Idle>();
    for (int i = 0; i < 5; ++i) Frame();
    const auto count = [&](const std::string& l) { return std::count(j.lines.begin(), j.lines.end(), l); };
    EXPECT_EQ(count("a:Update"), 5);
    EXPECT_EQ(count("a:FixedUpdate"), 5);
    EXPECT_EQ(count("b:Update"), 5);
    EXPECT_EQ(count("b:FixedUpdate"), 5);
}

TEST_F(EngineTest, LookupsFollowCreationOrderAndSkipInactiveAndDestroyed) {
    GameObject& a = Make("a", "T");
    GameObject& b = Make("b", "T");
    GameObject& c = Make("c", "T");
    EXPECT_EQ(e.FindWithTag("T"), &a);
    EXPECT_EQ(e.FindGameObjectsWithTag("T"), (std::vector<GameObject*>{&a, &b, &c}));
    a.SetActive(false);
    EXPECT_EQ(e.FindWithTag("T"), &b);
    e.Destroy(b);  // no longer found even before the frame ends
    EXPECT_EQ(e.FindWithTag("T"), &c);
    EXPECT_EQ(e.FindWithTag("none"), nullptr);
    EXPECT_NE(c.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(c.GetComponent<Rigidbody2D>(), nullptr);
    GameObject& child = e.CreateObject("child", &c);
    child.SetTag("T");
    // The child stays active itself and only its parent is switched off. With a inactive and b
    // destroyed, nothing tagged T is left to find.
    c.SetActive(false);
    EXPECT_TRUE(e.FindGameObjectsWithTag("T").empty()) << "an inactive parent hides its children";
}

TEST_F(EngineTest, AwakeOnCreationStartOnceBeforeFirstStepSaveComponentFirst) {
    e.RegisterScene(0, "S", [&](Engine&) {
        Make("late", "", 0);
        Make("save", "", Component::kFirst);
        EXPECT_TRUE(j.lines.empty()) << "a scene wakes its objects when the build ends";
    });
    e.LoadSceneImmediate(0);
    // Awake follows creation order here, even though save has the earlier execution order. That
    // order shows in Start, where save comes before late.
    ASSERT_EQ(j.lines, (std::vector<std::string>{"late:Awake", "save:Awake"}));
    Frame();
    EXPECT_LT(j.Index("save:Start"), j.Index("late:Start"));
    EXPECT_LT(j.Index("late:Start"), j.Index("late:FixedUpdate"));
    Frame();
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "late:Start"), 1);
    // Outside a build a component wakes at once.
    Make("runtime");
    EXPECT_EQ(j.lines.back(), "runtime:Awake");
}

TEST_F(EngineTest, HooksRunInFrameOrder) {
    struct Ticker final : Component {
        Journal* j;
        // Expose ties a name to a function, and Invoke finds the function by that name.
        explicit Ticker(Journal* jj) : j(jj) { Expose("Tick", [this] { j->Add(gameObject(), "Timer"); }); }
    };
    GameObject& o = Make("o");
    auto& t = o.AddComponent<Ticker>(&j);
    e.RegisterScene(3, "Next", [&](Engine&) { j.lines.push_back("load"); });
    // Runs the Start hooks now, so they do not appear in the list compared below.
    Frame();  // starts
    // Even with a delay of 0 the call waits for the next frame: the journal is cleared after this
    // line and the timer entry still shows up.
    e.Invoke(t, "Tick", 0);
    j.lines.clear();
    e.Destroy(o);
    e.LoadScene(3);
    // 0.04 s holds two fixed steps of 0.02 s. The destruction and the scene load were both
    // requested before this frame, yet the object still gets its full set of hooks, then
    // OnDestroy, and the new scene is built last.
    Frame(0.04f);
    const std::vector<std::string> want = {"o:FixedUpdate", "o:FixedUpdate", "o:Update",
                                           "o:Timer",       "o:OnDestroy",   "load"};
    EXPECT_EQ(j.lines, want);
    EXPECT_EQ(e.activeSceneIndex(), 3);
    EXPECT_EQ(e.activeSceneName(), "Next");
}

TEST_F(EngineTest, TimeScaleZeroStopsFixedStepsAndTimersNotFrames) {
    struct Counter final : Component {
        int fixed = 0, frames = 0, calls = 0;
        Counter() { Expose("Call", [this] { ++calls; }); }
        void FixedUpdate() override { ++fixed; }
        void Update() override { ++frames; }
    };
    auto& c = e.CreateObject("c").AddComponent<Counter>();
    // Due at 0.05, 0.15 and 0.25 s of scaled time. The first frame ends at 0.1 with 5 fixed steps
    // and one call, and the ten frames at scale 0 add only Updates, making 11.
    e.InvokeRepeating(c, "Call", 0.05f, 0.1f);
    Frame(0.1f);
    EXPECT_EQ(c.fixed, 5);
    EXPECT_EQ(c.calls, 1);
    e.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_EQ(c.fixed, 5);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.frames, 11);
    EXPECT_EQ(e.deltaTime(), 0.0f);
    e.SetTimeScale(1);
    // Counts as 0.1 s, which takes scaled time to 0.2: five more fixed steps and the call due at
    // 0.15.
    Frame(5.0f);  // a stall is capped at 0.1 s: no burst of physics
    EXPECT_EQ(c.fixed, 10);
    EXPECT_EQ(c.calls, 2);
    e.CancelInvoke(c, "Call");
    // Passes 0.25 s, when the next call would have been due had it not been cancelled.
    Frame(0.1f);
    EXPECT_EQ(c.calls, 2);
    EXPECT_FALSE(e.IsInvoking(c, "Call"));
}

TEST_F(EngineTest, TimedCallsDieWithTheirObjectAndUnknownNamesAreLogged) {
    struct Caller final : Component {
        int n = 0;
        Caller() { Expose("Go", [this] { ++n; }); }
    };
    e.log().SetCapture(true);
    e.log().SetEcho(false);
    GameObject& o = e.CreateObject("caller");
    auto& c = o.AddComponent<Caller>();
    e.InvokeRepeating(c, "Go", 0, 0.02f);
    e.Invoke(c, "Missing", 0);
    Frame();
    EXPECT_EQ(c.n, 1);
    bool logged = false;
    // Searches all captured lines, since other messages may be among them.
    for (const auto& l : e.log().Lines()) logged |= l.find("Missing") != std::string::npos;
    EXPECT_TRUE(logged);
    // The component is freed at the end of the next frame, so c must not be read from here on. The
    // second frame would reach a repeat of the 0.02 s timer if the engine had kept it.
    e.Destroy(o);
    Frame();
    Frame();  // must not touch the freed component
    EXPECT_TRUE(e.objects().empty());
}

TEST_F(EngineTest, CloneWakesAtItsPositionAndDestroyTimings) {
    // The builder runs when the prefab is instantiated and captures the fixture by reference, so
    // the prefab must not be used after the test ends.
    const PrefabRef bike = MakePrefab("Bike", [&](Engine& en) -> GameObject& {
        GameObject& root = en.CreateObject("bikeRoot");
        root.SetTag("bikeExist");
        root.AddComponent<Probe>(&j);
        GameObject& wheel = en.CreateObject("wheel", &root);
        wheel.SetLocalPosition({2, 0, 0});
        wheel.AddComponent<Probe>(&j);
        return root;
    });
    GameObject& clone = e.Instantiate(bike, {-5, -15, 0});
    EXPECT_EQ(j.lines, (std::vector<std::string>{"bikeRoot:Awake", "wheel:Awake"}));
    EXPECT_EQ(clone.position(), Vec3(-5, -15, 0));
    // The wheel keeps its local offset under the moved root: -5 + 2 = -3.
    EXPECT_FLOAT_EQ(clone.children()[0]->position().x, -3);

    GameObject& gone = Make("gone", "X");
    // OnDestroy runs inside this call and the reference is dead afterwards, so the checks go by
    // name and tag. The object never saw a frame, so it must never get Start.
    e.DestroyImmediate(gone);
    EXPECT_TRUE(j.Has("gone:OnDestroy"));
    EXPECT_EQ(e.FindWithTag("X"), nullptr);
    Frame();
    EXPECT_FALSE(j.Has("gone:Start"));

    e.Destroy(clone);
    EXPECT_FALSE(j.Has("bikeRoot:OnDestroy")) << "Destroy waits for the end of the frame";
    Frame();
    EXPECT_TRUE(j.Has("bikeRoot:OnDestroy"));
    EXPECT_TRUE(j.Has("wheel:OnDestroy")) << "children go with their parent";
}

TEST_F(EngineTest, SceneLoadKeepsOnlySurvivors) {
    e.RegisterScene(0, "A", [&](Engine&) {
        Make("keep", "Music").DontDestroyOnLoad();
        Make("scenery");
    });
    e.RegisterScene(6, "Game", [&](Engine&) { Make("bike"); });
    e.LoadSceneImmediate(0);
    Frame();
    e.LoadScene(6);
    EXPECT_EQ(e.activeSceneIndex(), 0) << "a load waits for the end of the frame";
    Frame();
    ASSERT_EQ(e.activeSceneIndex(), 6);
    std::vector<std::string> names;
    // The survivor comes first because it is older than the objects of the new scene.
    for (const auto& o : e.objects()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"keep", "bike"}));
    EXPECT_TRUE(j.Has("scenery:OnDestroy"));
    EXPECT_FALSE(j.Has("keep:OnDestroy"));
}

TEST_F(EngineTest, AThrowingHookIsLoggedWithItsObjectAndTheFrameGoesOn) {
    struct Thrower final : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    e.log().SetCapture(true);
    e.log().SetEcho(false);
    e.CreateObject("bad").AddComponent<Thrower>();
    Make("good");
    Frame();
    // The good object still gets its Update in the same frame, so the exception ends only the hook
    // that threw it.
    EXPECT_TRUE(j.Has("good:Update"));
    ASSERT_FALSE(e.log().Lines().empty());
    EXPECT_NE(e.log().Lines().back().find("'bad'"), std::string::npos);
    EXPECT_NE(e.log().Lines().back().find("boom"), std::string::npos);
}

TEST_F(EngineTest, WorkFromOtherThreadsRunsOnTheMainThreadNextFrame) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread t([&] { e.PostToMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the work has been posted and that reading ranOn does not race with
    // the thread. A default thread id means that nothing has run yet.
    t.join();
    EXPECT_EQ(ranOn, std::thread::id());
    Frame();
    EXPECT_EQ(ranOn, mainId);
}

TEST_F(EngineTest, PauseAndQuitReachEveryComponent) {
    Make("a");
    Frame();
    e.NotifyPause(true);
    e.NotifyPause(false);
    e.NotifyQuit();
    EXPECT_LT(j.Index("a:Pause"), j.Index("a:Resume"));
    EXPECT_TRUE(j.Has("a:Quit"));
}

TEST_F(EngineTest, WorldTransformsComposeThroughParents) {
    GameObject& p = e.CreateObject("p");
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(90);
    p.SetLocalScale({2, 2, 1});
    GameObject& c = e.CreateObject("c", &p);
    c.SetLocalPosition({1, 0, 0});
    // The child's local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // the parent to (10, 2).
    EXPECT_NEAR(c.position().x, 10, 1e-5);
    EXPECT_NEAR(c.position().y, 2, 1e-5);
    EXPECT_FLOAT_EQ(c.rotation(), 90);
    // Sets a world position, which has to be converted back through the parent: from (-10, 0)
    // relative to it, turned back to (0, 10) and halved to a local (0, 5).
    c.SetPosition({0, 0, 0});
    EXPECT_NEAR(c.position().x, 0, 1e-5);
    EXPECT_NEAR(c.position().y, 0, 1e-5);
    GameObject& mover = e.CreateObject("m");
    mover.SetLocalRotation(90);
    mover.Translate({1, 0});  // along its own x axis
    EXPECT_NEAR(mover.position().y, 1, 1e-5);
}

}  // namespace
}  // namespace bp
