/*
 * Implements the scene tree and forwards component requests to the engine. An object is held by a
 * shared pointer in its parent's child list or, for a root, in the engine's root list, while the
 * links upward are raw pointers. Changes to active state or parent compare the effective state
 * before and after, and tell the engine only when it differs. World position, scale and rotation
 * are not cached: each call works them out from the local values up the parent chain.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

Transform& Component::transform() const { return _owner->transform; }
Engine& Component::GetEngine() const { return _owner->GetEngine(); }

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // The flag is already updated here, so the engine sees the new state; setting the same value
    // again never gets this far.
    _owner->GetEngine().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _owner->activeInHierarchy(); }

RoutineId Component::StartCoroutine(Routine routine) { return GetEngine().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { GetEngine().StopRoutine(id); }
void Component::StopAllCoroutines() { GetEngine().StopRoutines(*this); }
void Component::Invoke(std::function<void()> fn, double delay) { GetEngine().InvokeLater(*this, std::move(fn), delay); }
void Component::CancelInvoke() { GetEngine().CancelInvokes(*this); }

GameObject::GameObject(Engine& engine, std::string name_) : name(std::move(name_)), _engine(&engine) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_active) return false;
    return !_destroyed;
}

void GameObject::SetActive(bool value) {
    if (_active == value) return;
    // Under an inactive parent both readings are false, so the flag changes but the engine is not
    // told.
    const bool before = activeInHierarchy();
    _active = value;
    const bool after = activeInHierarchy();
    if (before != after) _engine->OnActiveChanged(*this, after);
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == _parent) return;
    // The walk starts at newParent itself, so parenting an object to itself is refused too.
    for (GameObject* p = newParent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    const bool before = activeInHierarchy();
    // The list entry may be the last owner, so this reference keeps the object alive between
    // leaving one list and joining the other.
    auto self = shared_from_this();
    _engine->Detach(*this);
    _parent = newParent;
    if (newParent) {
        newParent->_children.push_back(self);
    } else {
        _engine->_roots.push_back(self);
    }
    const bool after = activeInHierarchy();
    if (before != after) _engine->OnActiveChanged(*this, after);
}

GameObject* GameObject::Child(std::string_view childName) const {
    for (auto& c : _children)
        if (!c->_destroyed && c->name == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        // For "a/b" the first pass takes "a" and leaves "b"; the second finds no slash, takes the
        // rest and stops. An empty path returns this object.
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        cur = cur->Child(part);
        if (!cur) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

size_t GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _engine->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void GameObject::SetAsLastSibling() {
    auto& list = _parent ? _parent->_children : _engine->_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Copied before the erase, which invalidates the iterator and could otherwise release the last
    // reference to this object.
    auto self = *it;
    list.erase(it);
    list.push_back(std::move(self));
}

std::string GameObject::Path() const {
    if (!_parent) return name;
    return _parent->Path() + "/" + name;
}

namespace {
// Turns x towards y for positive degrees: (1, 0) by 90 gives about (0, 1). z is left alone.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 GameObject::position() const {
    if (!_parent) return transform.localPosition;
    const Vec3 ps = _parent->lossyScale();
    const Vec3 scaled{transform.localPosition.x * ps.x, transform.localPosition.y * ps.y,
                      transform.localPosition.z * ps.z};
    // Scale comes before rotation. With a parent at (10, 0), scale 2 and rotation 90, local (3, 0)
    // becomes (6, 0), then (0, 6), then (10, 6).
    return _parent->position() + Rotate(scaled, _parent->rotation());
}

void GameObject::SetPosition(Vec3 world) {
    if (!_parent) {
        transform.localPosition = world;
        return;
    }
    // Undoes position() in reverse order: subtract, rotate back, then divide by scale.
    const Vec3 rel = Rotate(world - _parent->position(), -_parent->rotation());
    const Vec3 ps = _parent->lossyScale();
    // An axis whose parent scale is zero gets local 0, which avoids dividing by zero.
    transform.localPosition = {ps.x ? rel.x / ps.x : 0, ps.y ? rel.y / ps.y : 0, ps.z ? rel.z / ps.z : 0};
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = transform.localScale;
    for (const GameObject* p = _parent; p; p = p->_parent)
        s = {s.x * p->transform.localScale.x, s.y * p->transform.localScale.y, s.z * p->transform.localScale.z};
    return s;
}

float GameObject::rotation() const {
    float r = 0;
    // Angles are summed without wrapping, so 270 under 180 reads as 450.
    for (const GameObject* o = this; o; o = o->_parent) r += o->transform.localRotation;
    return r;
}

}  // namespace engine
