#pragma once
// A tap on one word of a text: the rest of the text does not count. The word is asked for
// at each tap, so it follows the active language.
#include "quests/TaskType.h"

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string_view>

namespace game {

class WordTapDetector : public engine::Component, public engine::IAutomationView {
public:
    // --- set in the scene ---
    game::TaskType TaskType = game::TaskType::Click_WordMistake;
    int32_t progressI = 0;
    std::function<std::string_view()> Word;

    // The text's click handler.
    void OnClick(const engine::PointerEventData& e);

    std::string DetectorType() const override { return TaskTypeName(TaskType); }
};

}  // namespace game
