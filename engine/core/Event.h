#pragma once
// Multicast callback list. Subscribing returns a token; raising while callbacks
// subscribe or unsubscribe is safe: a raise goes over the list as it was when it began.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    SubscriptionId Subscribe(Callback cb) {
        if (!cb) return 0;
        SubscriptionId id = ++_next;
        _subs->push_back({id, std::make_shared<Callback>(std::move(cb))});
        return id;
    }
    void Unsubscribe(SubscriptionId id) {
        auto& v = *_subs;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->first == id) {
                v.erase(it);
                return;
            }
    }
    void Clear() { _subs->clear(); }
    bool Empty() const { return _subs->empty(); }
    size_t Count() const { return _subs->size(); }

    // Calls every subscriber of the moment the raise begins, in subscription order: one
    // removed meanwhile is still called, one added meanwhile waits for the next raise.
    // The snapshot owns the callbacks, so a handler may destroy the event's owner.
    void Raise(Args... args) const {
        const auto snapshot = *_subs;
        for (auto& entry : snapshot) (*entry.second)(args...);
    }

private:
    std::shared_ptr<std::vector<std::pair<SubscriptionId, std::shared_ptr<Callback>>>> _subs =
        std::make_shared<std::vector<std::pair<SubscriptionId, std::shared_ptr<Callback>>>>();
    SubscriptionId _next = 0;
};

}  // namespace engine
