#pragma once
// Hands work from any thread to the main thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Dispatcher {
public:
    Dispatcher() : _mainThread(std::this_thread::get_id()) {}

    // Any thread. The work runs on the main thread at the next Drain.
    void Post(std::function<void()> work);
    // Main thread. Runs queued work; work queued while draining runs in the same drain.
    // The lock is held only to move work out, so callbacks may Post freely.
    size_t Drain();
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread.load(); }
    // Claims the calling thread as the main thread (hosts call it once at start-up; the
    // engine may have been made on another thread while other threads already ask).
    void BindToCurrentThread() { _mainThread.store(std::this_thread::get_id()); }
    size_t Pending() const;
    // Drops everything queued without running it.
    void Discard();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    std::atomic<std::thread::id> _mainThread;
};

}  // namespace engine
