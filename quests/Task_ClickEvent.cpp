/*
 * Reports taps, or its object being shown, as progress steps for one quest type. The scene flags
 * pick the path: a counted series sends a rising step number, otherwise the fixed progressI is
 * sent. Hiding or destroying the object takes back what the matching flag reported. A separate
 * coroutine keeps an optional element in step with the current quest.
 */
#include "quests/Task_ClickEvent.h"

#include "engine/core/Log.h"

namespace game {

void Task_ClickEvent::Start() {
    counterValue = 0;
    TaskManager = game::TaskManager::Instance();
    // The panel is found through its interface, so this detector does not depend on the concrete
    // panel class.
    for (auto* c : GetEngine().FindObjectsOfType<engine::Component>())
        if (dynamic_cast<IQuestInfoPanel*>(c)) {
            _taskUI = c;
            break;
        }
}

void Task_ClickEvent::OnEnable() {
    if (CanDisableElement) StartCoroutine(VisibilityRoutine());
    if (auto* tm = LiveTaskManager(); tm && EnabledProgress) tm->Progress(progressI, TaskType);
}

void Task_ClickEvent::OnDisable() {
    if (auto* tm = LiveTaskManager(); tm && EnabledProgress) tm->ResetProgress(progressI, TaskType);
}

void Task_ClickEvent::OnDestroy() {
    // A partial count never outlives its scene.
    if (auto* tm = LiveTaskManager(); tm && useCounter) tm->ResetProgress(TaskType);
}

void Task_ClickEvent::onClick_Progress() {
    if (StartScreenOnly && GetEngine().activeScene() != "StartScreen") return;
    if (useCounter) {
        // Without a manager there is no current quest to count for.
        auto* tm = ManagerIfCurrent(TaskType);
        if (!tm) return;
        // Steps count from 0 while the label counts from 1: the first tap reports step 0 and shows
        // "1".
        tm->Progress(counterValue, TaskType);
        ++counterValue;
        if (auto* txt = CounterTxt.get()) {
            txt->text = std::to_string(counterValue);
            auto& obj = txt->gameObject();
            // Switching the object off and on makes whatever it does on being enabled run again at
            // every tap.
            obj.SetActive(false);
            obj.SetActive(true);
        }
        return;
    }
    if (progressI == progressI_default) return;
    if (!TaskManager) TaskManager = game::TaskManager::Instance();
    if (auto* tm = TaskManager.get()) tm->Progress(progressI, TaskType);
}

IQuestInfoPanel* Task_ClickEvent::Panel() const { return dynamic_cast<IQuestInfoPanel*>(_taskUI.get()); }

void Task_ClickEvent::onClick_OpenCurrentTaskInfo() {
    if (auto* panel = Panel())
        panel->OpenInfoWindow();
    else
        engine::Log::Warning("Task_ClickEvent: no quest panel in the scene to open");
}

engine::Routine Task_ClickEvent::VisibilityRoutine() {
    while (!LiveTaskManager()) co_await engine::NextFrame{};
    while (true) {
        auto* tm = LiveTaskManager();
        if (!tm) {
            co_await engine::NextFrame{};
            continue;
        }
        auto* element = TaskElement.get();
        // Once no quests are left the element is hidden and the routine ends for good.
        if (tm->TaskIsNull()) {
            if (element) element->SetActive(false);
            co_return;
        }
        if (element) element->SetActive(tm->GetCurrentTaskType() == TaskType);
        // Checks every 3 or 4 seconds, picked at random, so the element can lag behind a quest
        // change by that long.
        std::uniform_int_distribution<int> pick(3, 4);
        const double wait = pick(_rng);
        co_await engine::WaitForSeconds{wait};
    }
}

}  // namespace game
