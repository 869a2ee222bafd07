/*
 * Turns a tap into quest progress when it lands inside the rectangle the text reports for the
 * current word and this task is current.
 */
#include "quests/WordTapDetector.h"

#include "quests/QuestDetector.h"

#include "engine/ui/Text.h"

namespace game {

void WordTapDetector::OnClick(const engine::PointerEventData& e) {
    auto* text = gameObject().GetComponent<engine::Text>();
    if (!text || !Word) return;
    auto rect = text->WordRect(Word());
    if (!rect || !rect->Contains(e.position)) return;
    if (auto* tm = ManagerIfCurrent(TaskType)) tm->Progress(progressI, TaskType);
}

}  // namespace game
