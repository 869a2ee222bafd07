/*
 * Exercises the engine core: object life, scenes, routines, delayed calls, tasks, the container,
 * assets, audio, events and the order of phases within a frame. Many tests let small components
 * write into a journal, step frames of fixed length by hand, and compare the whole journal, so an
 * extra or a missing call fails as well as a wrong order. Because game time moves only when a
 * frame is run, the frame in which something happens can be worked out exactly. Counts of live
 * instances show that routines give their memory back.
 */
#include "engine/core/AssetLoader.h"
#include "engine/core/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records every life callback it receives into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "") : _j(journal), _tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    // The tag tells recorders apart in one journal: tag one gives one.Awake, no tag gives plain
    // Awake.
    void Note(const char* what) { _j->push_back(_tag.empty() ? what : _tag + "." + what); }
    std::vector<std::string>* _j;
    std::string _tag;
};

// Counts live instances so a test can prove coroutine frames are freed.
struct Counted {
    // Shared by the tests in this program, so a test that leaked a routine would upset the counts
    // of later ones.
    static inline int live = 0;
    Counted() { ++live; }
    // Copies must count too: a routine keeps its own copy of its arguments, and the end of that
    // copy would otherwise be counted without a matching creation.
    Counted(const Counted&) { ++live; }
    ~Counted() { --live; }
};

// Adds no behaviour; it only gives tests a component to hang routines and delayed calls on.
class Host : public Component {};

// The framework makes a new fixture for each test, so the clock and the frame count start afresh;
// the exact frame numbers below rely on it.
struct EngineFixture : ::testing::Test {
    std::vector<std::string> j;  // outlives the engine, whose teardown still reports
    Engine engine;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

}  // namespace

TEST_F(EngineFixture, LifecycleRunsInOrderAcrossActivationAndDestroy) {
    auto& obj = engine.CreateObject("a");
    obj.AddComponent<Recorder>(&j);
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable"}));
    Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));

    j.clear();
    obj.SetActive(false);
    Frames(1);
    obj.SetActive(true);
    Frames(1);
    // No second Awake or Start: both happen once in a component's life, and the frame run while
    // inactive adds nothing.
    EXPECT_EQ(j, (std::vector<std::string>{"OnDisable", "OnEnable", "Update", "LateUpdate"}));

    j.clear();
    engine.Destroy(obj);
    EXPECT_TRUE(j.empty()) << "destroy takes effect at the end of the frame";
    Frames(1);
    // The object still gets its full last frame before it is taken down.
    EXPECT_EQ(j, (std::vector<std::string>{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(EngineFixture, ComponentOnInactiveObjectWakesOnFirstActivation) {
    auto& parent = engine.CreateObject("p");
    auto& child = engine.CreateObject("c", &parent);
    // Only the parent is switched off; the child is inactive through it, which is enough to hold
    // back even Awake.
    parent.SetActive(false);
    child.AddComponent<Recorder>(&j);
    Frames(2);
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(EngineFixture, DestroyedReferencesReadAbsent) {
    auto& obj = engine.CreateObject("gone");
    auto& host = obj.AddComponent<Host>();
    Ref<GameObject> ro(obj);
    Ref<Host> rc(host);
    // A base-class reference made from a typed one must go empty together with it.
    Ref<Component> rbase = rc;
    engine.Destroy(obj);
    EXPECT_TRUE(ro && rc) << "still present until the frame ends";
    Frames(1);
    EXPECT_FALSE(ro);
    EXPECT_TRUE(rc == nullptr);
    EXPECT_EQ(rbase.get(), nullptr);
    EXPECT_EQ(engine.Find("gone"), nullptr);
}

TEST_F(EngineFixture, SceneLoadKeepsKeptAliveObjectsAndNotifiesAfterWake) {
    engine.RegisterScene("One", [&](Engine& e) {
        auto& keep = e.CreateObject("keeper");
        keep.AddComponent<Recorder>(&j, "keeper");
        e.DontDestroyOnLoad(keep);
        e.CreateObject("local").AddComponent<Recorder>(&j, "one");
        // Written at the end of the builder, yet first in the journal: during a scene build the
        // components are woken only after the builder has returned.
        j.push_back("built One");
    });
    engine.RegisterScene("Two", [&](Engine& e) {
        e.CreateObject("two").AddComponent<Recorder>(&j, "two");
        j.push_back("built Two");
    });
    engine.sceneLoaded.Subscribe([&](const std::string& s) { j.push_back("loaded " + s); });
    engine.LoadSceneNow("One");
    EXPECT_EQ(j, (std::vector<std::string>{"built One", "keeper.Awake", "keeper.OnEnable", "one.Awake",
                                           "one.OnEnable", "loaded One"}));
    Frames(1);
    j.clear();
    auto op = engine.LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeScene(), "Two");
    // The keeper is missing from the rest of the journal, since it neither leaves nor wakes again.
    std::vector<std::string> tail(j.begin() + 4, j.end());  // after this frame's Update/LateUpdate of both
    EXPECT_EQ(tail, (std::vector<std::string>{"one.OnDisable", "one.OnDestroy", "built Two", "two.Awake",
                                              "two.OnEnable", "loaded Two"}));
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_EQ(engine.Find("local"), nullptr);
    j.clear();
    Frames(1);
    EXPECT_EQ(j.front(), "two.Start") << "Start runs before the next Update";
    EXPECT_EQ(engine.LoadSceneAsync("Missing"), nullptr);
}

TEST_F(EngineFixture, EachWaitKindResumesWhenDue) {
    auto& host = engine.CreateObject("h").AddComponent<Host>();
    std::vector<std::pair<std::string, uint64_t>> log;
    bool flag = false;
    // Slowing only the game time makes the two timed waits differ, so a wait measured by the wrong
    // clock would show in the frame numbers.
    engine.clock().SetTimeScale(0.5);
    // State is passed as arguments, not captured: the lambda object is gone after this statement,
    // while arguments are copied into the routine's frame and live as long as it does. What the
    // pointers lead to must still outlast the routine.
    host.StartCoroutine([](Clock* clock, auto* log, bool* flag) -> Routine {
        log->push_back({"begin", clock->frameCount()});
        co_await NextFrame();
        log->push_back({"next", clock->frameCount()});
        co_await WaitForSeconds(0.5);  // game time runs at half speed: 60 frames
        log->push_back({"game", clock->frameCount()});
        co_await WaitForSecondsRealtime(0.5);  // 30 frames
        log->push_back({"real", clock->frameCount()});
        co_await WaitUntil([flag] { return *flag; });
        log->push_back({"until", clock->frameCount()});
        co_await WaitForEndOfFrame();
        log->push_back({"end", clock->frameCount()});
    }(&engine.clock(), &log, &flag));
    // Frame 1 begins and frame 2 ends the next-frame wait; 60 more reach 62 on game time and 30
    // more reach 92 on real time. After 97 frames the flag is still unset, so setting it lets
    // frame 98 finish the rest.
    Frames(1 + 1 + 60 + 30 + 5);
    flag = true;
    Frames(1);
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].second, 1u);
    EXPECT_EQ(log[1].second, 2u);
    EXPECT_EQ(log[2].second, 62u);
    EXPECT_EQ(log[3].second, 92u);
    EXPECT_EQ(log[4].second, 98u);
    EXPECT_EQ(log[5].second, 98u) << "end-of-frame wait resumes in the same frame";
    EXPECT_EQ(engine.LiveRoutineCount(), 0u);
}

TEST_F(EngineFixture, RoutineStartedDuringUpdateFirstRunsNextFrame) {
    struct Starter : Component {
        std::vector<uint64_t>* runs;
        bool once = false;
        void Update() override {
            if (once) return;
            once = true;
            StartCoroutine([](Starter* s) -> Routine {
                s->runs->push_back(s->GetEngine().clock().frameCount());
                co_return;
            }(this));
        }
    };
    std::vector<uint64_t> runs;
    engine.CreateObject("s").AddComponent<Starter>().runs = &runs;
    Frames(1);
    // A routine started before a frame has its first run in that frame; one started from Update
    // has to wait for the next.
    EXPECT_TRUE(runs.empty());
    Frames(1);
    EXPECT_EQ(runs, std::vector<uint64_t>{2});
}

TEST_F(EngineFixture, RoutinesStopWithDestroyAndDeactivationAndFreeTheirFrames) {
    auto forever = [](Counted) -> Routine {
        Counted local;
        for (;;) co_await NextFrame();
    };
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b");
    auto& ha = a.AddComponent<Host>();
    auto& hb = b.AddComponent<Host>();
    ha.StartCoroutine(forever(Counted{}));
    hb.StartCoroutine(forever(Counted{}));
    Frames(3);
    EXPECT_EQ(Counted::live, 4) << "argument copy and local of each routine";
    // Deactivation frees the routine at once, with no frame run, whereas the destroy below frees
    // the other at the end of the next frame.
    b.SetActive(false);
    EXPECT_EQ(Counted::live, 2);
    engine.Destroy(a);
    Frames(1);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(engine.LiveRoutineCount(), 0u);
    b.SetActive(true);
    Frames(2);
    EXPECT_EQ(engine.LiveRoutineCount(), 0u) << "a stopped routine does not come back";
}

TEST_F(EngineFixture, StoppingOneRoutineOrDestroyingOneComponentLeavesTheOthersRunning) {
    // Counts a tick before each wait, so the counter equals the number of frames in which the
    // routine ran.
    auto forever = [](Counted, int* ticks) -> Routine {
        for (;;) {
            ++*ticks;
            co_await NextFrame();
        }
    };
    auto& obj = engine.CreateObject("o");
    auto& keep = obj.AddComponent<Host>();
    auto& gone = obj.AddComponent<Host>();
    int kept = 0, stopped = 0, destroyed = 0;
    keep.StartCoroutine(forever(Counted{}, &kept));
    const RoutineId id = keep.StartCoroutine(forever(Counted{}, &stopped));
    gone.StartCoroutine(forever(Counted{}, &destroyed));
    // Ten seconds will not pass in this test, so the call can only leave the scheduler by being
    // dropped.
    gone.Invoke([] {}, 10);
    Frames(2);
    keep.StopCoroutine(id);
    engine.Destroy(gone);
    Frames(1);
    EXPECT_EQ(engine.LiveRoutineCount(), 1u);
    EXPECT_EQ(Counted::live, 1) << "the stopped and the destroyed routines' frames are freed";
    EXPECT_EQ(engine.scheduler().Pending(), 0u) << "and the destroyed component's delayed call";
    Frames(2);
    // The kept routine ran in all 2 + 1 + 2 frames. The stopped one got only the first 2, because
    // StopCoroutine came before the third.
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(destroyed, 3) << "runs in the frame its component is destroyed at the end of";
    // Ends the last routine while kept, which it writes through a pointer, still exists, and
    // brings the live count back to zero.
    engine.Destroy(obj);
    Frames(1);
}

TEST_F(EngineFixture, ARoutineStartedOnAnInactiveObjectIsRefusedAndFreed) {
    LogCapture log;
    auto& obj = engine.CreateObject("asleep");
    auto& host = obj.AddComponent<Host>();
    obj.SetActive(false);
    // A refused start returns 0 instead of a routine's id, and the frame with its argument is
    // freed before the next line.
    EXPECT_EQ(host.StartCoroutine([](Counted) -> Routine { co_return; }(Counted{})), 0u);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(engine.LiveRoutineCount(), 0u);
    EXPECT_TRUE(log.Contains("routine not started: \"asleep\" is inactive"));
}

TEST_F(EngineFixture, DelayedCallsRunWhenDueAndSkipDestroyedTargets) {
    auto& a = engine.CreateObject("a").AddComponent<Host>();
    auto& bObj = engine.CreateObject("b");
    auto& b = bObj.AddComponent<Host>();
    int ra = 0, rb = 0;
    a.Invoke([&] { ++ra; }, 0.5);
    b.Invoke([&] { ++rb; }, 0.5);
    engine.Destroy(bObj);
    Frames(1);
    EXPECT_EQ(engine.scheduler().Pending(), 1u) << "a destroyed target's call is dropped with it";
    // Makes 29 frames in all; 0.5 s is 30 frames, so the call is due on the next one.
    Frames(28);
    EXPECT_EQ(ra, 0);
    Frames(1);
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(rb, 0);
    EXPECT_EQ(engine.scheduler().Pending(), 0u);
}

namespace {
// Takes the task by reference, so that task must stay alive while this one waits; several tasks
// may wait on the same source.
Task<int> AddLater(Task<int>& a, int b) {
    int v = co_await a;
    co_return v + b;
}
// Throws only after resuming, so the error comes from a continuation rather than from starting the
// task.
Task<int> Fails(Task<int>& a) {
    co_await a;
    throw std::runtime_error("broken");
}
}  // namespace

TEST(TaskTest, ValueAndErrorPropagateToAwaiters) {
    TaskCompletionSource<int> src;
    auto source = src.GetTask();
    auto sum = AddLater(source, 2);
    auto failed = Fails(source);
    EXPECT_FALSE(sum.IsDone());
    // With no dispatcher given, both waiting tasks are resumed inside this call, which is why they
    // can be checked on the next lines.
    src.SetResult(40);
    ASSERT_TRUE(sum.IsDone());
    EXPECT_EQ(sum.Result(), 42);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_FALSE(src.SetResult(1)) << "a task completes once";
}

TEST(TaskTest, WorkerCompletionResumesOnMainThread) {
    Dispatcher main;
    // The dispatcher makes the difference: the worker's result does not resume the waiting code on
    // the worker, but leaves that to Drain() on the thread that calls it.
    TaskCompletionSource<int> src(&main);
    auto t = src.GetTask();
    std::thread::id resumedOn;
    auto cont = [](Task<int>& t, std::thread::id* where) -> Task<void> {
        co_await t;
        *where = std::this_thread::get_id();
    }(t, &resumedOn);
    // The join makes sure the result is in before the checks, so a task that is not done proves
    // the hand-over, not a slow thread.
    std::thread([&] { src.SetResult(7); }).join();
    EXPECT_FALSE(cont.IsDone()) << "waits for the main thread";
    main.Drain();
    EXPECT_TRUE(cont.IsDone());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(EngineFixture, RoutineAwaitsTaskAndSeesItsError) {
    TaskCompletionSource<int> src;
    auto t = src.GetTask();
    std::string seen;
    auto& host = engine.CreateObject("h").AddComponent<Host>();
    host.StartCoroutine([](Task<int>& t, std::string* seen) -> Routine {
        try {
            co_await t;
        } catch (const std::exception& e) {
            *seen = e.what();
        }
    }(t, &seen));
    // The routine reaches its wait and stays there; the single frame after the error is enough to
    // throw it into the routine.
    Frames(3);
    src.SetError(std::runtime_error("no network"));
    Frames(1);
    EXPECT_EQ(seen, "no network");
}

namespace {
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Hi() = 0;
};
struct Greeter : IGreeter {
    static inline int made = 0;
    Greeter() { ++made; }
    std::string Hi() override { return "hi"; }
};
struct Greeted : Component {
    std::shared_ptr<IGreeter> greeter;
    std::string atAwake;
    // Asks for the same contract as an owning pointer and as a reference; both must lead to one
    // object. The move comes first, so greeter is already filled for the comparison.
    void Construct(std::shared_ptr<IGreeter> g, IGreeter& same) {
        greeter = std::move(g);
        EXPECT_EQ(&same, greeter.get());
    }
    // Noted during Awake because a later look could not tell early injection from late.
    void Awake() override { atAwake = greeter ? greeter->Hi() : "not injected"; }
};
}  // namespace

TEST_F(EngineFixture, ContainerGivesOneSharedInstanceInjectedBeforeAwake) {
    Greeter::made = 0;
    engine.container().BindSingle<IGreeter, Greeter>();
    auto& a = engine.CreateObject("a").AddComponent<Greeted>();
    auto& b = engine.CreateObject("b").AddComponent<Greeted>();
    EXPECT_EQ(a.atAwake, "hi");
    EXPECT_EQ(a.greeter, b.greeter);
    EXPECT_EQ(Greeter::made, 1);
    // A second binding for a bound contract is refused, even when it comes as a factory, instead
    // of silently replacing the first.
    EXPECT_THROW(engine.container().BindSingle<IGreeter>([](Container&) { return std::make_shared<Greeter>(); }),
                 ContainerError);
    Container empty;
    EXPECT_THROW(empty.Resolve<IGreeter>(), ContainerError);
}

TEST_F(EngineFixture, AssetLoadsAsynchronouslyCountsReferencesAndPropagatesFailure) {
    engine.assets().Register<std::string>("greeting", [] { return std::make_shared<std::string>("hello"); });
    // The return type is spelled out since a body that only throws would otherwise be deduced as
    // void.
    engine.assets().Register<std::string>("broken", []() -> std::shared_ptr<std::string> {
        throw std::runtime_error("bad bundle");
    });
    auto ok = engine.assets().LoadAsync<std::string>("greeting");
    auto bad = engine.assets().LoadAsync<std::string>("broken");
    auto missing = engine.assets().LoadAsync<std::string>("nowhere");
    EXPECT_FALSE(ok.IsDone());
    Frames(1);
    ASSERT_TRUE(ok.IsDone());
    EXPECT_EQ(*ok.Result(), "hello");
    EXPECT_EQ(engine.assets().RefCount("greeting"), 1);
    EXPECT_THROW(bad.Result(), std::runtime_error);
    // A failing loader passes on its own exception, while a name that was not registered gives an
    // AssetError.
    EXPECT_THROW(missing.Result(), AssetError);
    engine.assets().Release("greeting");
    EXPECT_EQ(engine.assets().RefCount("greeting"), 0);
}

TEST_F(EngineFixture, AppLifeEventsReachActiveComponentsOnce) {
    engine.CreateObject("a").AddComponent<Recorder>(&j);
    auto& off = engine.CreateObject("off");
    off.AddComponent<Recorder>(&j, "off");
    off.SetActive(false);
    j.clear();
    // Repeated states are ignored: four focus calls leave one Unfocus and one Focus, and two equal
    // pauses leave one Pause. The inactive recorder adds nothing, not even Quit.
    engine.SetFocus(true);  // already focused
    engine.SetFocus(false);
    engine.SetFocus(false);
    engine.SetFocus(true);
    engine.SetPause(true);
    engine.SetPause(true);
    engine.SetPause(false);
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(j, (std::vector<std::string>{"Unfocus", "Focus", "Pause", "Resume", "Quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

TEST(ClockTest, VirtualWallClockMovesWithFramesAndByHand) {
    auto start = Clock::ParseIso8601("2026-12-23T10:00:00Z");
    ASSERT_TRUE(start);
    Clock c(true, start);
    // 60 steps of 1/60 s move the clock to 10:00:01; the 3600 s shift then gives 11:00:01.
    for (int i = 0; i < 60; ++i) c.Advance(kFrame);
    EXPECT_EQ(c.UtcNow().second, 1);
    c.ShiftWall(3600);
    EXPECT_EQ(c.UtcNow().hour, 11);
    EXPECT_FALSE(Clock::ParseIso8601("yesterday"));
    EXPECT_FALSE(Clock::ParseIso8601("2026-13-01T00:00:00"));
}

namespace {
class RecordingBackend : public IAudioBackend {
public:
    std::vector<std::string>* log;
    explicit RecordingBackend(std::vector<std::string>* l) : log(l) {}
    void Play(uint64_t, const AudioClip& clip, float volume, bool loop) override {
        log->push_back(fmt::format("play {} {:.2f}{}", clip.name, volume, loop ? " loop" : ""));
    }
    void Stop(uint64_t) override { log->push_back("stop"); }
    void SetVolume(uint64_t, float volume) override { log->push_back(fmt::format("volume {:.2f}", volume)); }
    // Claims that the voice is still playing, so this backend never reports the loop as finished.
    bool IsPlaying(uint64_t) const override { return true; }
};
}  // namespace

TEST_F(EngineFixture, LoopingSoundCarriesOnWhenTheBackendArrivesLaterAndFollowsGlobalVolume) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "music";
    clip->samples.assign(100, 0.f);
    engine.audio().AddClip(clip);
    auto click = std::make_shared<AudioClip>(*clip);
    click->name = "click";
    engine.audio().AddClip(click);
    auto& src = engine.CreateObject("m").AddComponent<AudioSource>();
    src.clip = "music";
    src.loop = true;
    src.volume = 0.5f;
    src.Play();
    // The one-shot is absent from the log below: when the backend arrives late, only the loop is
    // started on it.
    src.PlayOneShot("click");
    std::vector<std::string> log;
    engine.audio().SetBackend(std::make_unique<RecordingBackend>(&log));
    engine.audio().SetVolume(0);
    // The volumes are products: source 0.5 with global 1 gives 0.50, and global 0 brings it to
    // 0.00.
    EXPECT_EQ(log, (std::vector<std::string>{"play music 0.50 loop", "volume 0.00"}));
    engine.audio().SetBackend(nullptr);  // the log goes before the engine does
}

namespace {
// Notes the engine's system phases into the journal it is given.
class PhaseSystem : public EngineSystem {
public:
    explicit PhaseSystem(Engine&) {}
    // Null until the test sets it after Get() has made the system; each phase writes through it,
    // so it must be set before the first frame.
    std::vector<std::string>* j = nullptr;
    void OnInput() override { j->push_back("systems: input"); }
    void AfterUpdate() override { j->push_back("systems: after Update"); }
    void OnSceneUnloaded() override { j->push_back("systems: scene unloaded"); }
    void BeforeGui() override { j->push_back("systems: before OnGUI"); }
    void AfterGui() override { j->push_back("systems: after OnGUI"); }
};

// Touches every phase of its first frame, then leaves with the scene.
class FramePhases : public Component {
public:
    explicit FramePhases(std::vector<std::string>* journal) : _j(journal) {}
    void Awake() override {
        StartCoroutine([](std::vector<std::string>* j) -> Routine {
            j->push_back("routine");
            co_await WaitForEndOfFrame();
            j->push_back("end-of-frame routine");
        }(_j));
    }
    void Start() override {
        _j->push_back("Start");
        // A delay of 0 is due in this very frame, but only after Update and the routines have had
        // their turn.
        Invoke([j = _j] { j->push_back("delayed call"); }, 0);
    }
    void Update() override {
        _j->push_back("Update");
        GetEngine().dispatcher().Post([j = _j] { j->push_back("main-thread work"); });
        // This request and the scene load are made in the middle of the frame but carried out at
        // its end: the object gets its LateUpdate and OnGUI first, and is gone before the next
        // scene is built.
        GetEngine().Destroy(gameObject());
        GetEngine().LoadSceneAsync("Next");
    }
    void LateUpdate() override { _j->push_back("LateUpdate"); }
    void OnGUI() override { _j->push_back("OnGUI"); }
    void OnDisable() override { _j->push_back("OnDisable"); }
    void OnDestroy() override { _j->push_back("OnDestroy"); }

private:
    std::vector<std::string>* _j;
};
}  // namespace

TEST_F(EngineFixture, AFrameRunsItsPhasesInTheDocumentedOrder) {
    engine.Get<PhaseSystem>().j = &j;
    engine.RegisterScene("Next", [&](Engine& e) {
        j.push_back("build Next");
        e.CreateObject("next").AddComponent<Recorder>(&j, "next");
    });
    engine.sceneLoaded.Subscribe([&](const std::string& s) { j.push_back("loaded " + s); });
    engine.SetRenderHook([&] { j.push_back("render"); });
    engine.CreateObject("phases").AddComponent<FramePhases>(&j);
    Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{
                     "systems: input", "Start", "Update", "systems: after Update", "routine", "delayed call",
                     "main-thread work", "LateUpdate", "render", "end-of-frame routine", "systems: before OnGUI",
                     "OnGUI", "systems: after OnGUI", "OnDisable", "OnDestroy", "systems: scene unloaded",
                     "build Next", "next.Awake", "next.OnEnable", "loaded Next"}));
}

TEST_F(EngineFixture, ARoutineThatThrowsAfterAnyWaitIsLoggedWithItsComponentAndObject) {
    const char* waits[] = {"next frame", "game time", "real time", "until", "end of frame"};
    for (int kind = 0; kind < 5; ++kind) {
        LogCapture log;
        auto& obj = engine.CreateObject("thrower");
        obj.AddComponent<Host>().StartCoroutine([](int k) -> Routine {
            switch (k) {
                case 0: co_await NextFrame(); break;
                // 0.02 s is longer than one frame of about 0.0167 s, so this wait and the next
                // need two frames; the four run below are enough for each kind.
                case 1: co_await WaitForSeconds(0.02); break;
                case 2: co_await WaitForSecondsRealtime(0.02); break;
                case 3: co_await WaitUntil([] { return true; }); break;
                default: co_await WaitForEndOfFrame(); break;
            }
            throw std::runtime_error("boom");
        }(kind));
        Frames(4);
        const std::string line = "routine of " + engine::TypeName(typeid(Host)) + " on \"thrower\" failed: boom";
        EXPECT_EQ(log.Count(line), 1u) << waits[kind];
        EXPECT_EQ(engine.LiveRoutineCount(), 0u) << waits[kind];
        // Removed so that the next round's object of the same name is the only one.
        engine.Destroy(obj);
        Frames(1);
    }
}

TEST(EventTest, ARaiseGoesOverTheHandlersOfItsStart) {
    Event<int> ev;
    std::vector<std::string> calls;
    SubscriptionId b = 0, late = 0;
    ev.Subscribe([&](int n) {
        calls.push_back("a" + std::to_string(n));
        // The id is captured by reference, as it is known only after this handler was added.
        // Removing b in the middle of a raise does not change the raise under way.
        ev.Unsubscribe(b);
        // Without this guard each raise would add one more late handler.
        if (!late) late = ev.Subscribe([&](int m) { calls.push_back("late" + std::to_string(m)); });
    });
    b = ev.Subscribe([&](int n) { calls.push_back("b" + std::to_string(n)); });
    ev.Subscribe([&](int n) { calls.push_back("c" + std::to_string(n)); });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"})) << "removed during the raise, still called";
    calls.clear();
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2", "late2"})) << "added during the last raise, called now";
}

TEST_F(EngineFixture, UnknownScenesAreRefusedWithALogLineAndALoadReportsItsEnd) {
    LogCapture log;
    engine.LoadSceneNow("Nowhere");
    EXPECT_EQ(engine.LoadSceneAsync("Elsewhere"), nullptr);
    EXPECT_TRUE(log.Contains("scene \"Nowhere\" is not registered"));
    EXPECT_TRUE(log.Contains("scene \"Elsewhere\" is not registered"));
    engine.RegisterScene("Here", [](Engine&) {});
    auto op = engine.LoadSceneAsync("Here");
    ASSERT_TRUE(op);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
}

TEST_F(EngineFixture, ACallbackThrowingANonStandardValueIsLoggedAndTheFrameGoesOn) {
    struct Odd : Component {
        // An int is not a std::exception, so it gets past a handler for that type alone.
        void Update() override { throw 42; }
    };
    LogCapture log;
    engine.CreateObject("odd").AddComponent<Odd>();
    auto& after = engine.CreateObject("after");
    after.AddComponent<Recorder>(&j);
    Frames(1);
    EXPECT_TRUE(log.Contains("Update of " + engine::TypeName(typeid(Odd)) + " on \"odd\" failed"));
    // LateUpdate comes after the failing phase, so finding it shows that the other object and the
    // rest of the frame still ran.
    EXPECT_NE(std::find(j.begin(), j.end(), "LateUpdate"), j.end());
}

TEST_F(EngineFixture, ChildrenAreFoundByNameAndReparentingMovesThemAndTheirActivity) {
    auto& root = engine.CreateObject("root");
    auto& a = engine.CreateObject("a", &root);
    auto& b = engine.CreateObject("b", &root);
    EXPECT_EQ(root.Child("b"), &b);
    EXPECT_EQ(root.Child("c"), nullptr);
    EXPECT_EQ(root.FindChild("b"), &b);

    auto& shelf = engine.CreateObject("shelf");
    shelf.SetActive(false);
    b.AddComponent<Recorder>(&j);
    // Drops Awake and OnEnable so that only the effects of moving remain.
    j.clear();
    b.SetParent(&shelf);
    EXPECT_EQ(b.parent(), &shelf);
    EXPECT_EQ(root.Child("b"), nullptr);
    EXPECT_EQ(shelf.Child("b"), &b);
    EXPECT_EQ(j, (std::vector<std::string>{"OnDisable"})) << "moved under an inactive parent";
    // Back at the top level the object is active again: OnEnable returns, but Awake does not.
    b.SetParent(nullptr);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(j, (std::vector<std::string>{"OnDisable", "OnEnable"}));
    EXPECT_EQ(engine.Find("b"), &b);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), &root) << "a cycle is refused";
    root.transform.localRotation = 30;
    a.transform.localRotation = 15;
    // Rotation adds up along the parents: 30 + 15.
    EXPECT_FLOAT_EQ(a.rotation(), 45);
    auto& c = engine.CreateObject("c", &root);
    // With b gone, root holds a and c; moving a to the end gives c, a.
    a.SetAsLastSibling();
    ASSERT_EQ(root.children().size(), 2u);
    EXPECT_EQ(root.children()[0].get(), &c);
    EXPECT_EQ(a.SiblingIndex(), 1u);
}
