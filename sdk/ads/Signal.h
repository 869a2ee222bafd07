#pragma once
// A callback list that may be raised from any thread: the ad networks raise their events
// on their own threads. Handlers are called outside the lock, on the raising thread.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sdk {

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    // Any thread. An empty handler is ignored.
    void Connect(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(_mutex);
        _handlers.push_back(std::make_shared<Handler>(std::move(handler)));
    }
    void DisconnectAll() {
        std::lock_guard lock(_mutex);
        _handlers.clear();
    }
    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }
    // Calls the handlers connected when the raise began, in the order connected.
    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _handlers;
        }
        for (auto& h : snapshot) (*h)(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<Handler>> _handlers;
};

}  // namespace sdk
