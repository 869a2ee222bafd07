#pragma once
// Physics2D: 2D trigger contacts each frame after Update (OnTriggerEnter2D, ITriggerExit2D::OnTriggerExit2D); OverlapPoint(), ContactCount().
//
// A pair of active, enabled colliders is in contact while their shapes overlap, when at least
// one of them is a trigger and at least one has a simulated Rigidbody2D (on its object or
// above). When a contact starts, every active component of each object hears
// OnTriggerEnter2D(the other collider) once; when it ends (apart, deactivated, disabled),
// components that implement ITriggerExit2D hear OnTriggerExit2D. Pairs are tested all
// against all, which suits the few colliders of a screen.
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"

#include <vector>

namespace engine {

// Opt-in exit callback for components (the component base has only the enter one).
class ITriggerExit2D {
public:
    virtual ~ITriggerExit2D() = default;
    virtual void OnTriggerExit2D(Collider2D& other) = 0;
};

class Physics2D : public EngineSystem {
public:
    explicit Physics2D(Engine& engine) : _engine(engine) {}

    void AfterUpdate() override { Step(); }
    void OnSceneUnloaded() override { _contacts.clear(); }
    // After tweens, so contacts see this frame's positions.
    int Order() const override { return 100; }

    // Finds contacts that started and ended since the last step and raises their callbacks.
    void Step();
    // Active colliders whose shape holds the world point.
    std::vector<Collider2D*> OverlapPoint(Vec2 world) const;
    size_t ContactCount() const { return _contacts.size(); }

private:
    struct Contact {
        Ref<Collider2D> a, b;
    };
    Engine& _engine;
    std::vector<Contact> _contacts;
};

}  // namespace engine
