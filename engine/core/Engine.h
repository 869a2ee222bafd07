#pragma once
// The engine runtime: owns the objects of the running scenes, the frame loop and the
// platform services (clock, input, store, resources, device, audio, web, container).
// Start-up, scene switches and the phases of Frame: engine/LIFECYCLE.md.
#include "engine/core/Clock.h"
#include "engine/core/Container.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/store/Prefs.h"

#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources;
class Device;
class Audio;
class WebClient;
class AssetLoader;

// A frame system owned by the engine, created on first use through Engine::Get<S>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    virtual void AfterUpdate() {}
    virtual void OnSceneUnloaded() {}
    virtual void BeforeGui() {}
    virtual void AfterGui() {}
    // Systems run in ascending order within a phase.
    virtual int Order() const { return 0; }
};

// Progress of a scene load; isDone once the new scene is built and notified.
struct AsyncOperation {
    std::string scene;
    bool isDone = false;
    float progress = 0;
};

struct EngineOptions {
    bool virtualClock = true;
    std::optional<Clock::WallPoint> now;
    std::unique_ptr<IPrefs> prefs;              // in-memory store when absent
    std::vector<std::filesystem::path> resourceDirs;  // searched first to last
    std::string language = "en";
    bool editor = false;
    std::string appVersion = PR_APP_VERSION;
    std::filesystem::path dataDir;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- services ---
    Clock& clock() { return _clock; }
    Input& input() { return _input; }
    Container& container() { return _container; }
    Dispatcher& dispatcher() { return _dispatcher; }
    // Timed calls: Invoke and the SDK stand-ins' delayed answers, run in the delayed-call phase.
    Scheduler& scheduler() { return _scheduler; }
    IPrefs& prefs() { return *_prefs; }
    Resources& resources() { return *_resources; }
    Device& device() { return *_device; }
    Audio& audio() { return *_audio; }
    WebClient& web();
    // Web requests whose answer has not been handed over yet (0 before any request).
    size_t webInFlight() const;
    AssetLoader& assets() { return *_assets; }
    const std::filesystem::path& dataDir() const { return _dataDir; }

    // The system of type S (constructed from Engine& on first use).
    template <class S>
    S& Get();
    template <class S>
    S* TryGet() const;

    // --- objects ---
    // A new active root object (or child of `parent`) in the current scene.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys at the end of the frame (children with it).
    void Destroy(GameObject& obj);
    void Destroy(Component& c);
    void DontDestroyOnLoad(GameObject& obj);
    // Active object by name, or by path from a root ("Canvas/Panel/Button").
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> Roots() const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // Defers Awake/OnEnable of components added while any scope is open, so a builder
    // can wire references before they wake (scene builds and window templates use it).
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : _e(e) { ++_e._buildDepth; }
        ~BuildScope() { _e.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& _e;
    };

    // --- scenes ---
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _scenes.count(name) > 0; }
    // Starts loading; the switch happens at the end of this frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds a scene now, outside a frame (hosts use it for the first scene).
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return _activeScene; }
    // Raised after a scene is built and its components woken, with the scene's name.
    Event<const std::string&> sceneLoaded;

    // --- frames ---
    void Frame(double dt);
    // Called by the renderer host in the render phase.
    void SetRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }

    // --- app life ---
    void SetFocus(bool hasFocus);
    void SetPause(bool paused);
    // Raises OnApplicationQuit everywhere once and marks the app as quitting.
    void Quit();
    bool quitRequested() const { return _quit; }
    bool hasFocus() const { return _focus; }
    bool paused() const { return _paused; }

    // --- internals used by components ---
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    void InvokeLater(Component& owner, std::function<void()> fn, double delay);
    void CancelInvokes(const Component& owner);
    size_t LiveRoutineCount() const;
    void RegisterComponent(GameObject& obj, std::shared_ptr<Component> c);
    void OnActiveChanged(GameObject& obj, bool nowActive);
    void OnEnabledChanged(Component& c);

private:
    friend class GameObject;
    struct RoutineRec {
        RoutineId id;
        std::weak_ptr<Component> owner;
        const Component* ownerRaw;
        Routine::Handle h;
        uint64_t startFrame;
        uint64_t suspendFrame;
        bool suspendedAtEnd = false;
        bool running = false;
        bool stop = false;
    };

    void EndBuild();
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void ForEachComponent(GameObject& root, const std::function<void(Component&)>& fn);
    void ResumeRoutines(bool endOfFrame);
    // Resumes r if its wait is over; false once it has finished, failed or lost its owner.
    bool ResumeOne(RoutineRec& r, bool endOfFrame);
    void ProcessDestroys();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void ProcessSceneLoad();
    void BuildScene(const std::string& name);
    void Broadcast(const std::function<void(Component&)>& fn);
    // Calls fn on every system in Order(); one created meanwhile joins from the next phase.
    void RunSystems(void (EngineSystem::*fn)());
    void Detach(GameObject& obj);

    Clock _clock;
    Input _input;
    Container _container;
    Dispatcher _dispatcher;
    Scheduler _scheduler{_clock};
    std::unique_ptr<IPrefs> _prefs;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<Device> _device;
    std::unique_ptr<Audio> _audio;
    std::unique_ptr<WebClient> _web;
    std::unique_ptr<AssetLoader> _assets;
    std::filesystem::path _dataDir;

    std::vector<std::shared_ptr<GameObject>> _roots;
    std::vector<std::weak_ptr<Component>> _all;  // creation order
    std::vector<std::weak_ptr<Component>> _pendingWake;
    std::vector<std::weak_ptr<GameObject>> _destroyObjects;
    std::vector<std::weak_ptr<Component>> _destroyComponents;
    std::list<RoutineRec> _routines;
    RoutineId _nextRoutine = 0;
    int _buildDepth = 0;

    std::map<std::string, SceneBuilder> _scenes;
    std::string _activeScene;
    std::shared_ptr<AsyncOperation> _pendingLoad;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> _systems;
    std::vector<EngineSystem*> _systemOrder;  // _systems sorted by Order(), rebuilt when one is added
    bool _systemsAdded = false;
    std::function<void()> _renderHook;
    bool _quit = false, _focus = true, _paused = false;
};

template <class S>
S& Engine::Get() {
    auto it = _systems.find(typeid(S));
    if (it != _systems.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    _systems.emplace(typeid(S), std::move(s));
    _systemsAdded = true;
    return ref;
}

template <class S>
S* Engine::TryGet() const {
    auto it = _systems.find(typeid(S));
    return it == _systems.end() ? nullptr : static_cast<S*>(it->second.get());
}

template <class T>
T* Engine::FindObjectOfType() const {
    for (auto& w : _all)
        if (auto c = w.lock())
            if (!c->_destroyed && c->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& w : _all)
        if (auto c = w.lock())
            if (!c->_destroyed && c->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *c;
    c->_owner = this;
    // Services first: Construct(...) always runs before Awake.
    _engine->container().Inject(ref);
    _engine->RegisterComponent(*this, std::move(c));
    return ref;
}

}  // namespace engine
