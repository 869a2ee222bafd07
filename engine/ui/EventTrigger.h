#pragma once
// EventTrigger: named pointer callbacks (PointerDown/Up/Click, BeginDrag/Drag/EndDrag) on any object; AddListener(type, name, fn).
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component, public IDragFilter, public IAutomationView {
public:
    using Callback = std::function<void(PointerEventData&)>;

    void AddListener(EventTriggerType type, std::string operationName, Callback fn);
    void RemoveAllListeners() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }

    bool HandlesPointer() const override { return true; }
    // Takes drags only when something listens for them, so a press-only trigger inside a
    // scroll view leaves the drag to the view.
    bool HandlesDrag() const override;
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void CollectOperations(std::vector<std::string>& out) const override;

private:
    struct Entry {
        EventTriggerType type;
        std::string name;
        Callback fn;
    };
    void Fire(EventTriggerType type, PointerEventData& e);
    std::vector<Entry> _entries;
};

}  // namespace engine
