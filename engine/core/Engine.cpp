// Engine runtime. Sections: construction, objects, activation, destroy, scenes,
// routines and delayed calls, frame loop, app life.
#include "engine/core/Engine.h"

#include "engine/core/AssetLoader.h"
#include "engine/core/Audio.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeName.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/web/WebClient.h"

#include <algorithm>
#include <typeinfo>

namespace engine {
namespace {
// Rethrows the stored exception to reach its message. A thrown value that does not derive from
// std::exception is logged without one.
void LogFailure(const Component& c, const char* what, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Errorf("{} of {} on \"{}\" failed: {}", what, TypeName(typeid(c)), c.gameObject().name, e.what());
    } catch (...) {
        Log::Errorf("{} of {} on \"{}\" failed", what, TypeName(typeid(c)), c.gameObject().name);
    }
}

// A failing callback is logged and the frame goes on, as a game engine does.
template <class F>
void Guarded(const Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        LogFailure(c, what, std::current_exception());
    }
}
}  // namespace

// ---------------------------------------------------------------- construction

Engine::Engine(EngineOptions o)
    : _clock(o.virtualClock, o.now),
      _prefs(o.prefs ? std::move(o.prefs) : std::make_unique<MemoryPrefs>()),
      _resources(std::make_unique<Resources>(o.resourceDirs.empty()
                                                 ? std::vector<std::filesystem::path>{PR_PACKAGED_RESOURCES}
                                                 : o.resourceDirs)),
      _device(std::make_unique<Device>(o.language, o.appVersion, o.editor)),
      _audio(std::make_unique<Audio>()),
      _assets(std::make_unique<AssetLoader>(_dispatcher)),
      _dataDir(o.dataDir) {}

Engine::~Engine() {
    // Objects go first, while the services they use in OnDestroy still exist.
    _pendingLoad.reset();
    // The copy holds the root objects in memory until this body ends, although ProcessDestroys
    // takes them out of _roots.
    auto roots = _roots;
    for (auto& r : roots) Destroy(*r);
    ProcessDestroys();
    // Component teardown has already stopped the routines of the destroyed objects. The engine
    // owns the handles of those left over, so their coroutine frames are freed here by hand.
    for (auto& r : _routines)
        if (r.h) r.h.destroy();
    _routines.clear();
    _scheduler.Clear();
    _systems.clear();
    _web.reset();
}

// Creates the client on first use, so an engine that makes no web requests has none.
WebClient& Engine::web() {
    if (!_web) _web = std::make_unique<WebClient>(_dispatcher);
    return *_web;
}

// Tests the pointer instead of calling web(), so that a mere query does not create the client.
size_t Engine::webInFlight() const { return _web ? _web->InFlight() : 0; }

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    if (parent) {
        obj->_parent = parent;
        // A child takes its parent's scene, not the active one. Below a root kept across scene
        // loads it therefore gets the empty scene name as well.
        obj->_scene = parent->_scene;
        parent->_children.push_back(obj);
    } else {
        obj->_scene = _activeScene;
        _roots.push_back(obj);
    }
    return *obj;
}

// The object owns the component, while _all only observes it for the frame phases. While a scene
// is being built Awake is put off to EndBuild; on an inactive object it waits until
// OnActiveChanged.
void Engine::RegisterComponent(GameObject& obj, std::shared_ptr<Component> c) {
    obj._components.push_back(c);
    _all.push_back(c);
    if (_buildDepth > 0)
        _pendingWake.push_back(c);
    else if (obj.activeInHierarchy())
        Wake(*c);
}

// Builds can nest and only the outermost one wakes components: going from depth 2 to 1 returns
// here, going from 1 to 0 continues. The list is taken out first because an Awake may add to
// _pendingWake. Components that are inactive by now are skipped, and OnActiveChanged wakes them
// later.
void Engine::EndBuild() {
    if (--_buildDepth > 0) return;
    const auto pending = std::exchange(_pendingWake, {});
    for (auto& w : pending)
        if (auto c = w.lock())
            if (!c->_destroyed && c->gameObject().activeInHierarchy()) Wake(*c);
}

// With a slash, the part before it must name an active root: "Menu/Play" looks for "Play" under
// each active root called "Menu" until one has it. Without a slash, the search goes depth first,
// parents before children, and skips inactive subtrees.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        auto slash = nameOrPath.find('/');
        auto head = nameOrPath.substr(0, slash);
        for (auto& r : _roots)
            if (!r->_destroyed && r->name == head && r->activeInHierarchy())
                if (auto* found = r->FindChild(nameOrPath.substr(slash + 1)); found && found->activeInHierarchy())
                    return found;
        return nullptr;
    }
    std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
        if (!o.activeInHierarchy()) return nullptr;
        if (o.name == nameOrPath) return &o;
        for (auto& ch : o._children)
            if (auto* f = walk(*ch)) return f;
        return nullptr;
    };
    for (auto& r : _roots)
        if (auto* f = walk(*r)) return f;
    return nullptr;
}

// Inactive roots are included, and so are roots whose Destroy is still pending, because _destroyed
// is set only during teardown.
std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : _roots)
        if (!r->_destroyed) out.push_back(r.get());
    return out;
}

// An empty scene name is what BuildScene spares. It checks roots only, so the mark is set from the
// topmost parent down, and keeping one child keeps its whole tree.
void Engine::DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->_parent) root = root->_parent;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o._scene.clear();
        for (auto& ch : o._children) mark(*ch);
    };
    mark(*root);
}

// Erasing may drop the last owning reference, so the caller must hold one, as DestroyNow does. The
// list is chosen by _parent, which must still be set at this point.
void Engine::Detach(GameObject& obj) {
    auto& list = obj._parent ? obj._parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &obj; });
    if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- activation

void Engine::Wake(Component& c) {
    if (c._awoken || c._destroyed) return;
    // Set before the call, so an Awake that switches its own object off and on does not run twice.
    // It stays set if Awake throws.
    c._awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // Read again after Awake, which may have disabled the component or hidden its object. If not,
    // OnEnable follows at once.
    if (c._enabled && !c._destroyed && c.gameObject().activeInHierarchy()) Enable(c);
}

// _enableCalled makes OnEnable and OnDisable alternate, whether the component's own flag or the
// object's activity changed. It is set before the callback, so a component that disables itself in
// OnEnable still gets its OnDisable. Frame also uses it to choose who receives Start and Update.
void Engine::Enable(Component& c) {
    if (c._enableCalled) return;
    c._enableCalled = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::Disable(Component& c) {
    if (!c._enableCalled) return;
    c._enableCalled = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

// Works on copies because fn may add or remove components and children; the copied pointers also
// keep them alive during the walk. The children are copied after the components were visited, so
// children that fn added to this object are included.
void Engine::ForEachComponent(GameObject& root, const std::function<void(Component&)>& fn) {
    auto comps = root._components;
    for (auto& c : comps) fn(*c);
    auto kids = root._children;
    for (auto& ch : kids) ForEachComponent(*ch, fn);
}

void Engine::OnActiveChanged(GameObject& obj, bool nowActive) {
    // The root is walked whatever its own flag says (it holds the new value already); a
    // callback that switches the object off again mid-walk (an OnEnable hiding its own
    // window) ends the activation there and keeps the object off.
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool root) {
        if (!root && !o._active) return;  // its own state keeps it inactive either way
        auto comps = o._components;
        for (auto& c : comps) {
            if (c->_destroyed) continue;
            if (nowActive) {
                if (!obj.activeInHierarchy()) return;
                // A first activation goes through Wake, which calls OnEnable itself; later ones
                // need only Enable.
                if (!c->_awoken) {
                    if (_buildDepth > 0)
                        _pendingWake.push_back(c);
                    else
                        Wake(*c);
                } else if (c->_enabled) {
                    Enable(*c);
                }
            } else {
                Disable(*c);
                // Deactivating the object ends its routines for good, and activating it again does
                // not bring them back. Disabling just the component, through OnEnabledChanged,
                // leaves them running. Delayed calls are not cancelled here.
                StopRoutines(*c);
            }
        }
        auto kids = o._children;
        for (auto& ch : kids) walk(*ch, false);
    };
    walk(obj, true);
}

// A component that has not awoken needs nothing when enabled, because Wake reads _enabled after
// Awake.
void Engine::OnEnabledChanged(Component& c) {
    if (c._destroyed) return;
    if (c._enabled) {
        if (c._awoken && c.gameObject().activeInHierarchy()) Enable(c);
    } else {
        Disable(c);
    }
}

// ---------------------------------------------------------------- destroy

void Engine::Destroy(GameObject& obj) {
    if (obj._destroyPending || obj._destroyed) return;
    // Destroying is only a request: the object stays active and keeps its callbacks until
    // ProcessDestroys runs. The flag turns a second request into a no-op.
    obj._destroyPending = true;
    _destroyObjects.push_back(obj.weak_from_this());
}

void Engine::Destroy(Component& c) {
    if (c._destroyPending || c._destroyed) return;
    c._destroyPending = true;
    _destroyComponents.push_back(c.weak_from_this());
}

// Order matters: OnDisable comes before OnDestroy, and _destroyed is set after both, so the
// callbacks still see a live component. One that has not awoken gets no OnDestroy.
void Engine::DestroyComponentNow(Component& c) {
    if (c._destroyed) return;
    // Erasing it from the owner's list below could otherwise free the component while it is still
    // in use.
    auto keep = c.shared_from_this();
    Disable(c);
    if (c._awoken) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    c._destroyed = true;
    StopRoutines(c);
    CancelInvokes(c);
    auto& list = c._owner->_components;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

void Engine::DestroyNow(GameObject& obj) {
    if (obj._destroyed) return;
    auto keep = obj.shared_from_this();
    // Everything below stops being active first, then is torn down children-first.
    ForEachComponent(obj, [&](Component& c) { Disable(c); });
    // Child objects go before the components of their parent, so a parent's OnDestroy runs when
    // its children are already marked destroyed. Lists are copied because callbacks may change
    // them.
    std::function<void(GameObject&)> tear = [&](GameObject& o) {
        auto kids = o._children;
        for (auto& ch : kids) tear(*ch);
        auto comps = o._components;
        for (auto& c : comps) {
            if (c->_destroyed) continue;
            if (c->_awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->_destroyed = true;
            StopRoutines(*c);
            CancelInvokes(*c);
        }
        o._destroyed = true;
    };
    tear(obj);
    // Only the top object is unlinked; its descendants stay attached to it and are released with
    // it. _parent is cleared afterwards because Detach needs it to find the list.
    Detach(obj);
    obj._parent = nullptr;
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        // Taken out before the loop, so a Destroy called from OnDestroy lands in a fresh list and
        // is handled in the next round.
        const auto comps = std::exchange(_destroyComponents, {});
        for (auto& w : comps)
            if (auto c = w.lock()) DestroyComponentNow(*c);
        const auto objs = std::exchange(_destroyObjects, {});
        for (auto& w : objs)
            if (auto o = w.lock()) DestroyNow(*o);
    }
    // Drops entries whose component has been freed. A destroyed component still held elsewhere
    // keeps its entry, and the phase loops skip it by _destroyed.
    std::erase_if(_all, [](auto& w) { return w.expired(); });
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { _scenes[std::move(name)] = std::move(builder); }

// Only records the request; ProcessSceneLoad carries it out at the end of the frame. Several
// requests in one frame leave just the last one standing. Returns null for an unregistered scene.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Errorf("scene \"{}\" is not registered", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene = name;
    if (_pendingLoad && _pendingLoad != op) Log::Infof("scene load of \"{}\" replaced by \"{}\"", _pendingLoad->scene, name);
    _pendingLoad = op;
    return op;
}

// Tears down the old scene and builds the new one before returning. A load already pending is not
// cancelled and still follows at the end of the frame.
void Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Errorf("scene \"{}\" is not registered", name);
        return;
    }
    BuildScene(name);
}

void Engine::ProcessSceneLoad() {
    if (!_pendingLoad) return;
    // Taken out before building, so a LoadSceneAsync called by the builder or a sceneLoaded
    // handler becomes a new request for the next frame instead of being lost.
    auto op = std::move(_pendingLoad);
    _pendingLoad.reset();
    op->progress = 0.9f;
    BuildScene(op->scene);
    // Reached only after the sceneLoaded handlers have returned; code running during the build
    // sees 0.9 and isDone still unset.
    op->progress = 1;
    op->isDone = true;
}

void Engine::BuildScene(const std::string& name) {
    auto roots = _roots;
    for (auto& r : roots)
        if (!r->_scene.empty()) Destroy(*r);
    // Run now rather than at the end of the frame, so the old objects finish OnDestroy before
    // systems hear of the unload and before the builder creates new ones.
    ProcessDestroys();
    RunSystems(&EngineSystem::OnSceneUnloaded);
    // Must precede the builder, because CreateObject stamps new roots with this name.
    _activeScene = name;
    Log::Infof("scene \"{}\" loading", name);
    {
        BuildScope scope(*this);
        // A copy, so that registering the same scene again from inside the builder does not
        // replace the function being run.
        auto builder = _scenes.at(name);
        builder(*this);
    }
    sceneLoaded.Raise(name);
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    // Release hands over the coroutine handle, so from here each path must either store it or
    // destroy it. A return value of 0 means that nothing was started.
    auto h = routine.Release();
    if (!h) return 0;
    if (owner._destroyed || !owner.gameObject().activeInHierarchy()) {
        Log::Warningf("routine not started: \"{}\" is inactive", owner.gameObject().name);
        h.destroy();
        return 0;
    }
    RoutineRec r{++_nextRoutine, owner.weak_from_this(), &owner, h, _clock.frameCount(), _clock.frameCount()};
    _routines.push_back(r);
    return r.id;
}

void Engine::StopRoutine(RoutineId id) {
    for (auto it = _routines.begin(); it != _routines.end(); ++it) {
        if (it->id != id) continue;
        // A coroutine that stops itself is executing and cannot be destroyed yet. It is marked,
        // and ResumeRoutines frees it once it has suspended or finished.
        if (it->running) {
            it->stop = true;
        } else {
            if (it->h) it->h.destroy();
            _routines.erase(it);
        }
        return;
    }
}

// Matches by address, without locking the weak owner, so it must be called while the component
// still exists, as both teardown paths do.
void Engine::StopRoutines(const Component& owner) {
    for (auto it = _routines.begin(); it != _routines.end();) {
        if (it->ownerRaw != &owner) {
            ++it;
            continue;
        }
        if (it->running) {
            it->stop = true;
            ++it;
        } else {
            if (it->h) it->h.destroy();
            it = _routines.erase(it);
        }
    }
}

size_t Engine::LiveRoutineCount() const { return _routines.size(); }

// Returns true to keep the routine and false to have ResumeRoutines destroy it. A routine whose
// owner is gone or destroyed ends here without being resumed.
bool Engine::ResumeOne(RoutineRec& r, bool endOfFrame) {
    auto owner = r.owner.lock();
    if (!owner || owner->_destroyed) return false;
    auto& p = r.h.promise();
    using W = Routine::promise_type::Wait;
    const uint64_t frame = _clock.frameCount();
    bool ready = false;
    switch (p.wait) {
        // A routine started in frame 10 first runs in frame 11, even if the routine phase of frame
        // 10 is still to come.
        case W::Start: ready = frame > r.startFrame; break;
        case W::NextFrame: ready = frame > r.suspendFrame; break;
        case W::GameTime: ready = TimeReached(_clock.time(), p.deadline); break;
        case W::RealTime: ready = TimeReached(_clock.unscaledTime(), p.deadline); break;
        case W::Until:
            // The condition is not tested in the frame the routine suspended in, then once per
            // frame. If it throws, the routine ends.
            if (frame <= r.suspendFrame) break;
            try {
                ready = p.until();
            } catch (...) {
                LogFailure(*owner, "routine wait condition", std::current_exception());
                return false;
            }
            break;
        // After rendering of the frame it asked in, or of the next when asked at the end.
        case W::EndOfFrame: ready = r.suspendFrame < frame || !r.suspendedAtEnd; break;
    }
    if (!ready) return true;
    r.running = true;
    // Frees whatever the finished condition captured before the coroutine goes on and perhaps sets
    // a new one.
    p.until = nullptr;
    r.h.resume();
    r.running = false;
    // Checked before done(), so an error from a routine that was stopped while running is not
    // logged.
    if (r.stop) return false;
    if (r.h.done()) {
        if (p.error) LogFailure(*owner, "routine", p.error);
        return false;
    }
    r.suspendFrame = frame;
    r.suspendedAtEnd = endOfFrame;
    // The wait counts from the clock of the current frame: suspended at 2.0 for 0.5 seconds, the
    // deadline is 2.5, and with steps of 0.2 the routine resumes at 2.6. Game time stands still at
    // a time scale of 0, while real-time waits go on.
    if (p.wait == W::GameTime) p.deadline = _clock.time() + p.seconds;
    if (p.wait == W::RealTime) p.deadline = _clock.unscaledTime() + p.seconds;
    return true;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    using W = Routine::promise_type::Wait;
    // A routine started during this pass is appended and may be reached by the loop, but its start
    // wait holds it until the next frame.
    for (auto it = _routines.begin(); it != _routines.end();) {
        // The end-of-frame pass takes the end-of-frame waits, the routine phase all others.
        if ((it->h.promise().wait == W::EndOfFrame) != endOfFrame || ResumeOne(*it, endOfFrame)) {
            ++it;
        } else {
            if (it->h) it->h.destroy();
            it = _routines.erase(it);
        }
    }
}

void Engine::InvokeLater(Component& owner, std::function<void()> fn, double delay) {
    if (!fn) return;
    Component* target = &owner;
    _scheduler.After(
        delay, TimeBase::Game, owner.weak_from_this(),
        [target, fn = std::move(fn)] {
            // The component may be destroyed while another owner still holds its memory, so the
            // flag is checked when the call comes due.
            if (!target->_destroyed) Guarded(*target, "Invoke", fn);
        },
        "Invoke");
}

void Engine::CancelInvokes(const Component& owner) { _scheduler.CancelOwner(&owner); }

// ---------------------------------------------------------------- frame loop

void Engine::RunSystems(void (EngineSystem::*fn)()) {
    // The order is rebuilt only after a system was added. The stable sort keeps systems with equal
    // Order() in the sequence _systems lists them.
    if (_systemsAdded) {
        _systemsAdded = false;
        _systemOrder.clear();
        for (auto& [t, sys] : _systems) _systemOrder.push_back(sys.get());
        std::stable_sort(_systemOrder.begin(), _systemOrder.end(),
                         [](auto* a, auto* b) { return a->Order() < b->Order(); });
    }
    // By index and to the size at the start: a system made during the phase waits for the next.
    const size_t n = _systemOrder.size();
    for (size_t i = 0; i < n; ++i) (_systemOrder[i]->*fn)();
}

void Engine::Frame(double dt) {
    _clock.Advance(dt);
    _input.BeginFrame();
    RunSystems(&EngineSystem::OnInput);

    // Components added during a phase are only picked up from the next frame on.
    size_t n = _all.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = _all[i].lock();
        // Start runs once, after Awake and OnEnable. A component that is disabled now is looked at
        // again each frame until it is enabled.
        if (!c || c->_destroyed || c->_started || !c->_awoken || !c->_enableCalled) continue;
        c->_started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    // The size is read again, but a component added during the Start pass has no _started flag
    // yet, so its Update waits until the next frame.
    n = _all.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = _all[i].lock();
        if (!c || c->_destroyed || !c->_started || !c->_enableCalled) continue;
        Guarded(*c, "Update", [&] { c->Update(); });
    }
    RunSystems(&EngineSystem::AfterUpdate);
    // Routines, due delayed calls and work posted from other threads run between Update and
    // LateUpdate, so LateUpdate sees their results in the same frame.
    ResumeRoutines(false);
    _scheduler.Run();
    _dispatcher.Drain();
    n = _all.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = _all[i].lock();
        if (!c || c->_destroyed || !c->_started || !c->_enableCalled) continue;
        Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
    }
    if (_renderHook) _renderHook();
    // A routine that began waiting for the end of the frame in the earlier pass is resumed here,
    // after the render hook, in the same frame.
    ResumeRoutines(true);
    RunSystems(&EngineSystem::BeforeGui);
    n = _all.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = _all[i].lock();
        if (!c || c->_destroyed || !c->_started || !c->_enableCalled) continue;
        Guarded(*c, "OnGUI", [&] { c->OnGUI(); });
    }
    RunSystems(&EngineSystem::AfterGui);
    // Destroys requested earlier take effect before the scene load, which comes last so that the
    // new scene's components get their Start in the next frame.
    ProcessDestroys();
    ProcessSceneLoad();
}

// ---------------------------------------------------------------- app life

void Engine::Broadcast(const std::function<void(Component&)>& fn) {
    size_t n = _all.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = _all[i].lock();
        // Tests _awoken and the object's activity, not _enableCalled, so disabled components on
        // active objects also hear application events.
        if (!c || c->_destroyed || !c->_awoken || !c->gameObject().activeInHierarchy()) continue;
        fn(*c);
    }
}

void Engine::SetFocus(bool hasFocus) {
    if (_focus == hasFocus) return;
    // Stored before the broadcast, so callbacks already see the new state and a repeated call with
    // the same value from one of them does nothing.
    _focus = hasFocus;
    Log::Infof("application focus {}", hasFocus ? "gained" : "lost");
    Broadcast([&](Component& c) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); }); });
}

// Records the state and tells the components; Frame does not consult it, so pausing by itself does
// not stop the phases.
void Engine::SetPause(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    Log::Infof("application {}", paused ? "paused" : "resumed");
    Broadcast([&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

// Notifies the components once and sets the flag. Objects are not destroyed here; their OnDestroy
// comes with a later teardown, at the latest in the destructor.
void Engine::Quit() {
    if (_quit) return;
    _quit = true;
    Log::Info("application quits");
    Broadcast([&](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

}  // namespace engine
