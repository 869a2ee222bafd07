#pragma once
// Task<T>: an asynchronous result that completes once, with a value or an error.
// A function returning Task<T> may be a coroutine (it starts at once and runs to its
// first co_await). Awaiting code resumes on the main thread: a task completed on the
// main thread resumes its awaiters inline, one completed on a worker thread posts
// them to the dispatcher it was created with.
//
// Await only named tasks (`auto t = Load(); co_await t;`): awaiting a temporary is
// rejected at compile time because g++ 12 destroys co_await temporaries twice.
#include "engine/core/Dispatcher.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

template <class T>
class Task;

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
class TaskState {
public:
    explicit TaskState(Dispatcher* d = nullptr) : _dispatcher(d) {}

    bool Done() const {
        std::lock_guard lock(_m);
        return _done;
    }
    bool Faulted() const {
        std::lock_guard lock(_m);
        return _done && _error != nullptr;
    }
    std::exception_ptr Error() const {
        std::lock_guard lock(_m);
        return _error;
    }

    // Returns false when already completed (the result stays the first one).
    bool SetValue(Stored<T> v) {
        return Finish([&] { _value.emplace(std::move(v)); });
    }
    bool SetError(std::exception_ptr e) {
        return Finish([&] { _error = e ? e : std::make_exception_ptr(std::runtime_error("task failed")); });
    }

    // Runs cb when done (at once if already done). Returns false if it ran inline already.
    bool OnDone(std::function<void()> cb) {
        {
            std::lock_guard lock(_m);
            if (!_done) {
                _continuations.push_back(std::move(cb));
                return true;
            }
        }
        cb();
        return false;
    }

    // Rethrows the error, or returns the value.
    Stored<T> Get() const {
        std::lock_guard lock(_m);
        if (!_done) throw std::logic_error("task result read before completion");
        if (_error) std::rethrow_exception(_error);
        return *_value;
    }

private:
    template <class F>
    bool Finish(F&& store) {
        std::vector<std::function<void()>> conts;
        {
            std::lock_guard lock(_m);
            if (_done) return false;
            store();
            _done = true;
            conts.swap(_continuations);
        }
        const bool post = _dispatcher && !_dispatcher->IsMainThread();
        for (auto& c : conts) {
            if (post)
                _dispatcher->Post(std::move(c));
            else
                c();
        }
        return true;
    }

    mutable std::mutex _m;
    bool _done = false;
    std::optional<Stored<T>> _value;
    std::exception_ptr _error;
    std::vector<std::function<void()>> _continuations;
    Dispatcher* _dispatcher;
};

template <class T>
struct TaskAwaiter {
    TaskState<T>* state;  // kept alive by the named task being awaited
    bool await_ready() const noexcept { return state->Done(); }
    bool await_suspend(std::coroutine_handle<> h) const {
        return state->OnDone([h] { h.resume(); });
    }
    T await_resume() const {
        if constexpr (std::is_void_v<T>)
            state->Get();
        else
            return state->Get();
    }
};

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->SetError(std::current_exception()); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        this->state->SetValue(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    Task<void> get_return_object();
    void return_void() { this->state->SetValue(std::monostate{}); }
};

}  // namespace detail

template <class T = void>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : _state(std::move(s)) {}

    bool Valid() const { return _state != nullptr; }
    bool IsDone() const { return _state && _state->Done(); }
    bool IsFaulted() const { return _state && _state->Faulted(); }
    std::exception_ptr Error() const { return _state ? _state->Error() : nullptr; }
    // The value; rethrows the task's error. Only after completion.
    T Result() const {
        if constexpr (std::is_void_v<T>)
            Require()->Get();
        else
            return Require()->Get();
    }
    // Runs cb when the task completes (inline when already done), on the completing thread
    // or, for a worker-completed task with a dispatcher, on the main thread.
    void ContinueWith(std::function<void()> cb) const { Require()->OnDone(std::move(cb)); }

    detail::TaskAwaiter<T> operator co_await() & { return {Require()}; }
    detail::TaskAwaiter<T> operator co_await() const& { return {Require()}; }
    void operator co_await() && = delete;  // bind the task to a name first

    const std::shared_ptr<detail::TaskState<T>>& State() const { return _state; }

    static Task FromResult(detail::Stored<T> v = {}) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->SetValue(std::move(v));
        return Task(s);
    }
    static Task FromError(std::exception_ptr e) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->SetError(e);
        return Task(s);
    }

private:
    detail::TaskState<T>* Require() const {
        if (!_state) throw std::logic_error("empty task");
        return _state.get();
    }
    std::shared_ptr<detail::TaskState<T>> _state;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> detail::TaskPromise<void>::get_return_object() { return Task<void>(this->state); }

// The producing side of a task. Completing from a worker thread is allowed when a
// dispatcher was given: awaiters then resume on the main thread.
template <class T = void>
class TaskCompletionSource {
public:
    explicit TaskCompletionSource(Dispatcher* mainThread = nullptr)
        : _state(std::make_shared<detail::TaskState<T>>(mainThread)) {}
    Task<T> GetTask() const { return Task<T>(_state); }
    bool SetResult(detail::Stored<T> v = {}) const { return _state->SetValue(std::move(v)); }
    bool SetException(std::exception_ptr e) const { return _state->SetError(e); }
    template <class E>
    bool SetError(E e) const {
        return _state->SetError(std::make_exception_ptr(std::move(e)));
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

}  // namespace engine
