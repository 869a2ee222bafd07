/*
 * Drives values over game time. Creating a tween reads the start value at once, wraps it in a
 * closure with a weak check on the target, and puts the shared state in _tweens. AfterUpdate then
 * adds the frame's time to each active state, turns it into eased progress and applies that.
 * Handles hold a weak pointer, so they go inert when the state is freed. Ending a tween only
 * clears its active flag; the entry stays in _tweens until the end of the next AfterUpdate.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {
namespace detail {

struct TweenState {
    const void* key = nullptr;
    std::function<bool()> alive;
    std::function<void(float)> apply;  // eased progress, 0 = start value, 1 = end value
    std::function<void()> onComplete;
    float duration = 0;
    // Total time over all loops, not reset at each one; Progress works out the loop index from it.
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool active = true;

    // Progress at `elapsed`; sets `done` once past the last loop.
    float Progress(bool& done) const {
        done = false;
        // Must come before the division below. A zero duration ends at once, even when set to loop
        // forever.
        if (duration <= 0) {
            done = true;
            return Final();
        }
        // The tolerance lets frame times that add up to just under a loop's end count as reaching
        // it. Leaving it aside, duration 0.5 and elapsed 1.25 give 2.5 cycles: index 2, local 0.5.
        const double cycles = (elapsed + kTimeTolerance) / duration;
        if (loops > 0 && cycles >= loops) {
            done = true;
            return Final();
        }
        const double index = std::floor(cycles);
        const float local = static_cast<float>(cycles - index);
        // Odd loops run backwards under Yoyo: at 1.25 cycles the index is 1 and local 0.25, so the
        // curve is read at 0.75.
        const bool backwards = loopType == LoopType::Yoyo && static_cast<long long>(index) % 2 == 1;
        return EaseValue(ease, backwards ? 1 - local : local);
    }
    // Where the last loop ends: back at the start after an even number of yoyo loops.
    float Final() const { return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f; }

    void Finish(bool runComplete) {
        // Cleared before the callback runs, so a Kill from inside OnComplete returns early and
        // cannot finish the tween twice.
        active = false;
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        if (runComplete && fn) {
            try {
                fn();
            } catch (const std::exception& e) {
                Log::Errorf("tween OnComplete failed: {}", e.what());
            }
        }
    }
};

}  // namespace detail

// ---------------------------------------------------------------- handle

Tween& Tween::SetEase(Ease ease) {
    if (auto s = _s.lock()) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = _s.lock()) {
        // Zero plays once. Any negative becomes -1, which Progress never ends because it tests
        // loops > 0.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto s = _s.lock(); s && s->active) s->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    auto s = _s.lock();
    if (!s || !s->active) return;
    // Final is 0 or 1 and every curve keeps those ends, so an even number of yoyo loops jumps back
    // to the start value.
    if (complete && s->alive()) s->apply(EaseValue(s->ease, s->Final()));
    s->Finish(complete);
}

bool Tween::IsActive() const {
    auto s = _s.lock();
    return s && s->active;
}

// ---------------------------------------------------------------- system

TweenSystem::~TweenSystem() {
    for (auto& t : _tweens) t->active = false;
}

Tween TweenSystem::Add(const void* key, std::function<bool()> alive, std::function<void(float)> apply, float duration) {
    auto s = std::make_shared<detail::TweenState>();
    // The isfinite test is needed for NaN, which would pass a plain duration < 0 check.
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warningf("tween duration {} is not a time; it ends at once", duration);
        duration = 0;
    }
    s->key = key;
    s->alive = std::move(alive);
    s->apply = std::move(apply);
    s->duration = duration;
    _tweens.push_back(s);
    return Tween(s);
}

Tween TweenSystem::Fade(CanvasGroup& group, float to, float duration) {
    const float from = group.alpha;
    return Track(&group, group, [from, to](CanvasGroup& g, float t) { g.alpha = Lerp(from, to, t); }, duration);
}

Tween TweenSystem::Fade(Graphic& graphic, float to, float duration) {
    const float from = graphic.color.a;
    return Track(&graphic, graphic, [from, to](Graphic& g, float t) { g.color.a = Lerp(from, to, t); }, duration);
}

Tween TweenSystem::Scale(GameObject& obj, Vec3 to, float duration) {
    const Vec3 from = obj.transform.localScale;
    return Track(&obj, obj, [from, to](GameObject& o, float t) { o.transform.localScale = from + (to - from) * t; },
                 duration);
}

Tween TweenSystem::Move(GameObject& obj, Vec3 to, float duration) {
    if (auto* rt = obj.GetComponent<RectTransform>()) {
        const Vec2 from = rt->anchoredPosition;
        const Vec2 target{to.x, to.y};
        // Keyed by the object so KillTweensOf(&obj) finds it, but the weak reference is to the
        // RectTransform, so the tween ends with that component. to.z is ignored.
        return Track(&obj, *rt, [from, target](RectTransform& r, float t) { r.anchoredPosition = from + (target - from) * t; },
                     duration);
    }
    const Vec3 from = obj.position();
    return Track(&obj, obj, [from, to](GameObject& o, float t) { o.SetPosition(from + (to - from) * t); }, duration);
}

Tween TweenSystem::Rotate(GameObject& obj, float byDegrees, float duration) {
    const float from = obj.transform.localRotation;
    return Track(&obj, obj, [from, byDegrees](GameObject& o, float t) { o.transform.localRotation = from + byDegrees * t; },
                 duration);
}

void TweenSystem::KillTweensOf(const void* target, bool complete) {
    // Kill can run OnComplete, which may add tweens and reallocate _tweens; the copy keeps this
    // loop valid. Tweens added that way are not killed.
    const auto snapshot = _tweens;
    for (auto& s : snapshot)
        if (s->active && s->key == target) Tween(s).Kill(complete);
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto& s : _tweens) n += s->active ? 1 : 0;
    return n;
}

void TweenSystem::AfterUpdate() {
    const double dt = _engine.clock().deltaTime();
    // OnComplete may start tweens: those join next frame.
    const auto snapshot = _tweens;
    for (auto& s : snapshot) {
        // A callback earlier in this loop may have killed this one.
        if (!s->active) continue;
        if (!s->alive()) {
            s->Finish(false);
            continue;
        }
        s->elapsed += dt;
        bool done = false;
        const float p = s->Progress(done);
        // Applied before Finish, so OnComplete sees the target at its end value.
        s->apply(p);
        if (done) s->Finish(true);
    }
    std::erase_if(_tweens, [](auto& s) { return !s->active; });
}

}  // namespace engine
