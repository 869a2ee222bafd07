/*
 * Polls the quest manager every frame and switches one element off while its quest is current and,
 * for most types, on otherwise. The coroutine ends once no quests are left.
 */
#include "quests/Task_DisableElement.h"

namespace game {

void Task_DisableElement::Start() { StartCoroutine(Watch()); }

engine::Routine Task_DisableElement::Watch() {
    while (!LiveTaskManager()) co_await engine::NextFrame{};
    while (true) {
        auto* tm = LiveTaskManager();
        if (tm && tm->TaskIsNull()) co_return;  // the element keeps its state
        auto* element = TaskElement.get();
        if (tm && element) {
            if (tm->GetCurrentTaskType() == TaskType) {
                element->SetActive(false);
            } else if (TaskType == game::TaskType::HideExit_Exit_2) {
                // This type only ever hides: when its quest is not current, the element is left
                // alone unless the panel's next button is visible.
                IQuestInfoPanel* panel = nullptr;
                for (auto* c : GetEngine().FindObjectsOfType<engine::Component>())
                    if ((panel = dynamic_cast<IQuestInfoPanel*>(c))) break;
                if (panel && panel->NextBtnFixShowing()) element->SetActive(false);
            } else {
                element->SetActive(true);
            }
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
