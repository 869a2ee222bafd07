/*
 * Works out which collider pairs touch in this step and compares them with the pairs kept in
 * _contacts from the step before. Pairs that are new get enter callbacks, then pairs that are gone
 * get exit callbacks. Callbacks run only after the new set is stored, and go through Tell, which
 * reaches each active component of an object.
 */
#include "engine/physics/Physics2D.h"
#include "engine/core/TypeName.h"

#include "engine/core/Log.h"

#include <typeinfo>

namespace engine {
namespace {

// An object waiting to be destroyed can still be found, so it is ruled out here.
bool Live(const Collider2D* c) { return c && c->isActiveAndEnabled() && !c->gameObject().destroyPending(); }

// The body may sit on a parent; bodyType plays no part.
bool HasBody(const Collider2D& c) {
    auto* rb = c.attachedRigidbody();
    return rb && rb->simulated && rb->isActiveAndEnabled();
}

bool Eligible(const Collider2D& a, const Collider2D& b) {
    if (&a.gameObject() == &b.gameObject()) return false;
    if (!a.isTrigger && !b.isTrigger) return false;
    return HasBody(a) || HasBody(b);
}

// The active check is made inside the loop, so a component disabled by an earlier callback is
// skipped. A standard exception is logged and the remaining components are still told.
template <class F>
void Tell(GameObject& obj, const char* what, F&& f) {
    const auto comps = obj.components();  // a callback may add or remove components
    for (auto& c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        try {
            f(*c);
        } catch (const std::exception& e) {
            const Component& comp = *c;  // typeid of a plain reference: no side effect to warn about
            Log::Errorf("{} of {} on \"{}\" failed: {}", what, TypeName(typeid(comp)), obj.name, e.what());
        }
    }
}

}  // namespace

void Physics2D::Step() {
    std::vector<Collider2D*> live;
    for (auto* c : _engine.FindObjectsOfType<Collider2D>())
        if (Live(c)) live.push_back(c);

    auto wasInContact = [&](Collider2D* a, Collider2D* b) {
        for (auto& k : _contacts)
            if ((k.a.get() == a && k.b.get() == b) || (k.a.get() == b && k.b.get() == a)) return true;
        return false;
    };

    std::vector<Contact> now, started;
    // Starting j at i + 1 tests each pair once and never a collider with itself: 4 colliders make
    // 6 tests.
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider2D* a = live[i];
            Collider2D* b = live[j];
            if (!Eligible(*a, *b) || !a->Overlaps(*b)) continue;
            now.push_back({a, b});
            if (!wasInContact(a, b)) started.push_back({a, b});
        }

    // A collider that left live has no pair in now, so its old contact ends just as one that moved
    // apart does.
    std::vector<Contact> ended;
    for (auto& k : _contacts) {
        bool still = false;
        for (auto& n : now)
            if (n.a == k.a && n.b == k.b) still = true;
        if (!still) ended.push_back(k);
    }
    // Stored before the callbacks, so ContactCount() called from one gives the new count. The
    // loops below use local lists and are not disturbed if _contacts is cleared meanwhile.
    _contacts = std::move(now);

    // Callbacks may move, deactivate or destroy either side; each call checks its refs first.
    for (auto& k : started) {
        if (!k.a || !k.b) continue;
        Tell(k.a->gameObject(), "OnTriggerEnter2D", [&](Component& c) {
            // Checked per component, as the previous one may have destroyed the other collider.
            if (k.b) c.OnTriggerEnter2D(*k.b);
        });
        if (!k.a || !k.b) continue;
        Tell(k.b->gameObject(), "OnTriggerEnter2D", [&](Component& c) {
            if (k.a) c.OnTriggerEnter2D(*k.a);
        });
    }
    for (auto& k : ended) {
        // A destroyed side leaves nothing to pass along, so that contact ends without a callback.
        auto exit = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
            if (!self || !other) return;
            Tell(self->gameObject(), "OnTriggerExit2D", [&](Component& c) {
                if (auto* x = dynamic_cast<ITriggerExit2D*>(&c); x && other) x->OnTriggerExit2D(*other);
            });
        };
        exit(k.a, k.b);
        exit(k.b, k.a);
    }
}

// Triggers and solid colliders both count, and no body is needed.
std::vector<Collider2D*> Physics2D::OverlapPoint(Vec2 world) const {
    std::vector<Collider2D*> out;
    for (auto* c : _engine.FindObjectsOfType<Collider2D>())
        if (Live(c) && c->OverlapPoint(world)) out.push_back(c);
    return out;
}

}  // namespace engine
