#include "ads/alternative/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace ads {

std::mutex& MainThreadQueue::Lock() {
    static std::mutex m;
    return m;
}

std::deque<std::function<void()>>& MainThreadQueue::Actions() {
    static std::deque<std::function<void()>> actions;
    return actions;
}

bool& MainThreadQueue::Closed() {
    static bool closed = false;
    return closed;
}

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
    std::lock_guard lock(Lock());
    if (Closed()) return;
    Actions().push_back(std::move(action));
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(Lock());
    return Actions().size();
}

void MainThreadQueue::Drain() {
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(Lock());
            if (Actions().empty()) return;
            batch.swap(Actions());
        }
        for (auto& action : batch) {
            if (!action) continue;
            try {
                action();
            } catch (const std::exception& e) {
                engine::Log::Errorf("[IAds] main-thread work failed: {}", e.what());
            }
        }
    }
}

void MainThreadQueue::OnDestroy() {
    if (IsDuplicate()) return;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(Lock());
        Closed() = true;
        dropped.swap(Actions());
    }
}

}  // namespace ads
