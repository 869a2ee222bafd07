#pragma once
// Moves work from the alternative network's threads onto the main thread: Enqueue from any
// thread, and the queue's component runs everything queued once a frame, in order. Work
// that a callback queues runs in the same drain. The lock is held only to move work out,
// so callbacks may enqueue freely.
#include "ads/IAdsLogger.h"
#include "ads/Singleton.h"
#include "engine/core/Dispatcher.h"

#include <functional>
#include <mutex>

namespace ads {

class MainThreadQueue : public Singleton<MainThreadQueue> {
public:
    // Main thread. Creates the queue's object ("Main Thread Queue") unless one is alive.
    static void Initialize(engine::Engine& engine);
    // Any thread. Work queued before the queue's object exists waits for it; work queued
    // after it is gone (the run is ending) is dropped.
    static void Enqueue(std::function<void()> action);
    static size_t Pending();
    // Main thread. Where a failing piece of work is reported; until set, and while the
    // logger is switched off, a failure is not written.
    static void SetLogger(std::weak_ptr<IAdsLogger> logger);

    void Awake() override;
    void Update() override { Queue().Drain(); }
    // Queued work belongs to the run that is ending.
    void OnDestroy() override;

private:
    static std::mutex& Lock();  // guards Closed() and orders enqueues against closing
    static engine::Dispatcher& Queue();
    static bool& Closed();
    static std::weak_ptr<IAdsLogger>& Logger();  // main thread only
};

}  // namespace ads
