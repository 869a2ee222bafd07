/*
 * Keeps named callbacks and runs those matching a pointer event's type, in the order they were
 * added; the types in the list also decide whether the component takes drags.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Log.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType type, std::string operationName, Callback fn) {
    // Calling an empty std::function throws, so it is refused here instead of failing on each
    // event.
    if (!fn) {
        Log::Warningf("event trigger \"{}\" has no callback; not added", operationName);
        return;
    }
    _entries.push_back({type, std::move(operationName), std::move(fn)});
}

bool EventTrigger::HandlesDrag() const {
    for (auto& e : _entries)
        if (e.type == EventTriggerType::BeginDrag || e.type == EventTriggerType::Drag || e.type == EventTriggerType::EndDrag)
            return true;
    return false;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
    const auto snapshot = _entries;  // a callback may add or remove entries
    // Changes made by a callback take effect from the next Fire.
    for (auto& e : snapshot) {
        if (e.type != type) continue;
        try {
            e.fn(data);
        } catch (const std::exception& ex) {
            Log::Errorf("event trigger \"{}\" on \"{}\" failed: {}", e.name, gameObject().Path(), ex.what());
        }
    }
}

void EventTrigger::CollectOperations(std::vector<std::string>& out) const {
    // A name registered for several event types is listed once for each.
    for (auto& e : _entries) out.push_back(e.name);
}

}  // namespace engine
