#pragma once
// Scene objects and components. When each life callback runs: engine/LIFECYCLE.md.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Component;
class Collider2D;
struct PointerEventData;

// A weak handle: reads as absent once the object or component has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p);
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : _w(o.Weak()), _raw(o.get()) {}

    T* get() const { return _w.expired() ? nullptr : _raw; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<void>& Weak() const { return _w; }
    void Reset() {
        _w.reset();
        _raw = nullptr;
    }

private:
    std::weak_ptr<void> _w;
    T* _raw = nullptr;
};

struct Transform {
    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    float localRotation = 0;  // degrees about the screen's normal axis
};

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_owner; }
    Transform& transform() const;
    Engine& GetEngine() const;

    bool enabled() const { return _enabled; }
    // Enabling or disabling raises OnEnable / OnDisable as the state changes.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Life callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

    // Pointer handlers, called by the UI event system on the hit object (top-most first).
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}

    // Starts a routine owned by this component; it first runs in the next frame.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    // Calls fn after `delay` seconds of game time, unless this component is gone by then.
    void Invoke(std::function<void()> fn, double delay);
    void CancelInvoke();

    bool awoken() const { return _awoken; }
    bool started() const { return _started; }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable raised, OnDisable not yet
    bool _destroyPending = false;
    bool _destroyed = false;
};

// What automation can read of a component, opted into by inheriting it beside Component
// (as widgets and quest detectors do); the rest of the game never needs it.
class IAutomationView {
public:
    virtual ~IAutomationView() = default;
    // Names of the operations bound to this component's pointer events.
    virtual void CollectOperations(std::vector<std::string>& /*out*/) const {}
    // Quest detector type name carried by this component, if any.
    virtual std::string DetectorType() const { return {}; }
    // Visible text of this component, if it shows any.
    virtual const std::string* VisibleText() const { return nullptr; }
};

// The component's automation view, or null when it has none.
inline const IAutomationView* AutomationViewOf(const Component& c) { return dynamic_cast<const IAutomationView*>(&c); }

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Transform transform;

    Engine& GetEngine() const { return *_engine; }
    bool activeSelf() const { return _active; }
    bool activeInHierarchy() const;
    // Raises OnEnable/OnDisable below this object as its effective state changes.
    void SetActive(bool value);

    GameObject* parent() const { return _parent; }
    // Re-parents (nullptr: a root of the current scene). Keeps local transform values.
    void SetParent(GameObject* newParent);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return _children; }
    GameObject* Child(std::string_view childName) const;
    // Finds a descendant by name or by relative path "a/b/c".
    GameObject* FindChild(std::string_view path) const;
    size_t SiblingIndex() const;
    void SetAsLastSibling();
    // "Root/Child/Grandchild".
    std::string Path() const;

    // World transform, through the parents.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;

    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }

    bool destroyPending() const { return _destroyPending; }
    // The scene this object belongs to ("" once kept alive across loads).
    const std::string& scene() const { return _scene; }

private:
    friend class Engine;
    Engine* _engine;
    GameObject* _parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    bool _active = true;
    bool _destroyPending = false;
    bool _destroyed = false;
    std::string _scene;
};

template <class T>
Ref<T>::Ref(T* p) {
    if (!p) return;
    if constexpr (std::is_base_of_v<Component, T>)
        _w = std::weak_ptr<void>(static_cast<Component*>(p)->shared_from_this());
    else if constexpr (std::is_base_of_v<GameObject, T>)
        _w = std::weak_ptr<void>(static_cast<GameObject*>(p)->shared_from_this());
    else
        static_assert(sizeof(T) == 0, "Ref holds components or objects");
    _raw = p;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : _children)
        for (auto* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine

// AddComponent needs the engine's definition; pulling it in here means every file that
// adds components sees the template body.
#include "engine/core/Engine.h"
