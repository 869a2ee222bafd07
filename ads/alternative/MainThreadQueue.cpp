/*
 * Carries work from any thread to the main thread through function-local statics, so Enqueue works
 * before the component exists. The component drains the queue, opens it in Awake and closes it in
 * OnDestroy.
 */
#include "ads/alternative/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace ads {

std::mutex& MainThreadQueue::Lock() {
    static std::mutex m;
    return m;
}

engine::Dispatcher& MainThreadQueue::Queue() {
    static engine::Dispatcher queue;
    return queue;
}

bool& MainThreadQueue::Closed() {
    static bool closed = false;
    return closed;
}

std::weak_ptr<IAdsLogger>& MainThreadQueue::Logger() {
    static std::weak_ptr<IAdsLogger> logger;
    return logger;
}

void MainThreadQueue::SetLogger(std::weak_ptr<IAdsLogger> logger) { Logger() = std::move(logger); }

void MainThreadQueue::Initialize(engine::Engine& engine) {
    if (Instance()) return;
    engine.CreateObject("Main Thread Queue").AddComponent<MainThreadQueue>();
}

void MainThreadQueue::Awake() {
    Singleton<MainThreadQueue>::Awake();
    if (IsDuplicate()) return;
    std::lock_guard lock(Lock());
    Closed() = false;
}

void MainThreadQueue::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(Lock());
    // Check and Post share one lock with the closing step, so nothing can slip in once OnDestroy
    // has closed the queue and goes on to discard it.
    if (Closed()) return;
    Queue().Post([action = std::move(action)] {
        try {
            action();
        } catch (const std::exception& e) {
            if (auto logger = Logger().lock())
                logger->Log(engine::LogLevel::Error, std::string("main-thread work failed: ") + e.what());
        }
    });
}

size_t MainThreadQueue::Pending() { return Queue().Pending(); }

void MainThreadQueue::OnDestroy() {
    // A duplicate's end must not close the queue that the live instance still serves.
    if (IsDuplicate()) return;
    {
        std::lock_guard lock(Lock());
        Closed() = true;
    }
    Queue().Discard();
}

}  // namespace ads
