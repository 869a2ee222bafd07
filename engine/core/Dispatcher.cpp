/*
 * Queues callbacks under a mutex and runs them in posting order on the draining thread, one
 * swapped-out batch after another until the queue is empty.
 */
#include "engine/core/Dispatcher.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine {

void Dispatcher::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
}

size_t Dispatcher::Drain() {
    size_t ran = 0;
    for (;;) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(_mutex);
            if (_queue.empty()) break;
            batch.swap(_queue);
        }
        for (auto& w : batch) {
            try {
                w();
            } catch (const std::exception& e) {
                Log::Errorf("main-thread work failed: {}", e.what());
            }
            ++ran;
        }
    }
    return ran;
}

void Dispatcher::Discard() {
    // Declared before the lock, so it is destroyed after the unlock: destructors of captured
    // objects can call Post without deadlocking.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(_mutex);
    dropped.swap(_queue);
}

size_t Dispatcher::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace engine
