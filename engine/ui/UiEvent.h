#pragma once
// UiEvent<Args...>: listeners bound under an operation name (AddListener, RemoveAllListeners, Invoke, OperationNames).
#include "engine/core/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Widget callbacks remember the name of the operation they call, so automation can find a
// widget by what it does ("click:OnClick_Play").
template <class... Args>
class UiEvent {
public:
    void AddListener(std::string operationName, std::function<void(Args...)> fn) {
        if (!fn) {
            Log::Warningf("listener \"{}\" has no callback; not added", operationName);
            return;
        }
        _listeners.push_back({std::move(operationName), std::move(fn)});
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t Count() const { return _listeners.size(); }

    // Calls every listener in the order added. A listener added or removed meanwhile takes
    // effect next time; a failing one is logged and the rest still run.
    void Invoke(Args... args) const {
        const auto snapshot = _listeners;
        for (auto& l : snapshot) {
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                Log::Errorf("listener \"{}\" failed: {}", l.name, e.what());
            }
        }
    }

    std::vector<std::string> OperationNames() const {
        std::vector<std::string> out;
        for (auto& l : _listeners) out.push_back(l.name);
        return out;
    }

private:
    struct Listener {
        std::string name;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> _listeners;
};

}  // namespace engine
