#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"

namespace engine {

void UiSystem::SetMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
    _measurer = measurer ? std::move(measurer) : std::make_shared<ApproxTextMeasurer>();
    ++_measurerGeneration;
}

void UiSystem::WarnOnce(const std::string& key, const std::string& message) {
    if (_warned.insert(key).second) Log::Warning(message);
}

}  // namespace engine
