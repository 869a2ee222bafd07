#pragma once
// Routines: C++20 coroutines started on a component and resumed by the engine once per
// frame, after Update (when exactly, and when they stop: engine/LIFECYCLE.md). Awaitable
// inside a routine:
//   co_await NextFrame();                 next frame
//   co_await WaitForSeconds(s);           s seconds of game time
//   co_await WaitForSecondsRealtime(s);   s seconds of unscaled time
//   co_await WaitUntil(predicate);        the first frame the predicate holds
//   co_await WaitForEndOfFrame();         after rendering, this frame
//   co_await task;                        a named Task<T>; yields its value or throws its error
// A routine stops (its frame is destroyed) when its component is destroyed or its object
// deactivated, or when stopped by hand.
#include "engine/core/Task.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    double seconds;
};
struct WaitForSecondsRealtime {
    double seconds;
};
template <class F>
struct WaitUntilT {
    F predicate;
};
// Keep the predicate's captures trivial (references, pointers, numbers): it is a temporary.
template <class F>
WaitUntilT<F> WaitUntil(F f) {
    return {std::move(f)};
}

class Routine {
public:
    struct promise_type {
        enum class Wait { Start, NextFrame, GameTime, RealTime, Until, EndOfFrame };
        Wait wait = Wait::Start;
        double seconds = 0;       // requested wait; the engine turns it into a deadline
        double deadline = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            wait = Wait::NextFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForEndOfFrame) {
            wait = Wait::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) {
            wait = Wait::GameTime;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = Wait::RealTime;
            seconds = w.seconds;
            return {};
        }
        template <class F>
        std::suspend_always await_transform(WaitUntilT<F> w) {
            wait = Wait::Until;
            until = std::function<bool()>(std::move(w.predicate));
            return {};
        }

        template <class T>
        struct TaskWait {
            detail::TaskState<T>* state;
            bool await_ready() const noexcept { return state->Done(); }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            T await_resume() const {
                if constexpr (std::is_void_v<T>)
                    state->Get();
                else
                    return state->Get();
            }
        };
        template <class T>
        TaskWait<T> await_transform(Task<T>& t) {
            auto s = t.State();
            if (!s) throw std::logic_error("awaiting an empty task");
            if (!s->Done()) {
                wait = Wait::Until;
                until = [s] { return s->Done(); };
            }
            return {s.get()};
        }
        template <class T>
        TaskWait<T> await_transform(const Task<T>& t) {
            return await_transform(const_cast<Task<T>&>(t));
        }
        template <class T>
        void await_transform(Task<T>&& t) = delete;  // bind the task to a name first
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame over to the engine.
    Handle Release() { return std::exchange(_h, {}); }
    bool Valid() const { return static_cast<bool>(_h); }

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

using RoutineId = uint64_t;

}  // namespace engine
