#pragma once
// TweenSystem: Fade(CanvasGroup|Graphic), Scale, Move, Rotate (relative) over game time, returning a Tween handle (SetEase, SetLoops, OnComplete, Kill, IsActive); KillTweensOf().
//
// Each tween takes its start value when it is created and runs in the engine's update phase
// (after Update, before routines) on game time, so a paused or slowed clock pauses or slows
// it. Targets are held weakly: a tween whose target is destroyed ends quietly, with no
// OnComplete. OnComplete runs in the frame the tween reaches its end.
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class CanvasGroup;
class Graphic;

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState;
}

// A handle that may outlive its tween: once the tween is over every call does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenState> s) : _s(std::move(s)) {}

    Tween& SetEase(Ease ease);
    // loops: how many times it plays (-1 or below: forever); Yoyo plays every other one backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);
    // Stops it where it is; with complete, jumps to the end first and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::weak_ptr<detail::TweenState> _s;
};

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : _engine(engine) {}
    ~TweenSystem() override;

    // CanvasGroup::alpha to `to`.
    Tween Fade(CanvasGroup& group, float to, float duration);
    // The alpha of Graphic::color to `to`.
    Tween Fade(Graphic& graphic, float to, float duration);
    // transform.localScale to `to`.
    Tween Scale(GameObject& obj, Vec3 to, float duration);
    // UI objects (with a RectTransform): anchoredPosition to (to.x, to.y) in canvas pixels;
    // others: world position to `to`.
    Tween Move(GameObject& obj, Vec3 to, float duration);
    // transform.localRotation by `byDegrees` from where it is now (with Restart loops every
    // loop turns from that same start; a whole turn looped forever spins endlessly).
    Tween Rotate(GameObject& obj, float byDegrees, float duration);

    // Kills every tween of `target` (a component or object passed to the calls above).
    void KillTweensOf(const void* target, bool complete = false);
    size_t ActiveCount() const;

    void AfterUpdate() override;

private:
    Tween Add(const void* key, std::function<bool()> alive, std::function<void(float)> apply, float duration);
    // A tween that calls apply(target, t) while `target` lives; `key` is what KillTweensOf names.
    template <class T, class Apply>
    Tween Track(const void* key, T& target, Apply apply, float duration) {
        Ref<T> ref(target);
        return Add(
            key, [ref] { return static_cast<bool>(ref); },
            [ref, apply](float t) {
                if (auto* p = ref.get()) apply(*p, t);
            },
            duration);
    }
    Engine& _engine;
    std::vector<std::shared_ptr<detail::TweenState>> _tweens;
};

}  // namespace engine
