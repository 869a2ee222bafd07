#pragma once
// The quest manager: one per process, kept across scene loads. Builds the list of quests
// still to solve from the store, keeps the current quest, takes the detectors' progress
// reports, marks quests solved, advances, skips and remembers opened hints.
// Main thread only; detectors reach it through `Instance()`.
#include "quests/QuestHooks.h"
#include "quests/Task.h"

#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class TaskManager : public engine::SingleInstance<TaskManager> {
public:
    // Store keys. IsDone: prefix + the type's number; OpenAdvice: the type name + suffix.
    static const std::string IsDoneSaveKeyPrefix;     // "SaveKey_IsDone"
    static const std::string OpenAdviceSaveKeySuffix;  // "SaveKey_OpenAdvice"
    // Written by the rating window once the player has rated; only read here.
    static const std::string PlayerRatedSaveKey;  // "PlayerRatedSaveKey"
    // Text-key prefixes of a quest's hint, riddle and answer.
    static const std::string AdviceLocalizator;       // "Advice"
    static const std::string DescriptionLocalizator;  // "Description"
    static const std::string AnswerLocalizator;       // "Answer"

    // Quests offered in a fresh game before the numbering starts (the tutorial ones).
    static constexpr int32_t loseQuests = 3;
    // The quest number at which the rating window is offered.
    static constexpr int kRateQuestNumber = 10;
    // Delay of the done window for the quests whose solving gesture needs to settle.
    static constexpr double kDelayedDoneSeconds = 2.0;

    // --- set in the scene, before the manager wakes ---
    // Builds the quest panel under the scene's canvas when the scene has none.
    std::function<ITaskPanel*(engine::GameObject& canvas)> panelTemplate;
    // Builds the rating window under the scene's canvas; called when the tenth quest
    // becomes current (and on each skip while it is) until the player has rated.
    std::function<void(engine::GameObject& canvas)> RateWindow;
    // Text of a key in the active language ("" when missing); the game text table by default.
    std::function<std::string(const std::string& key)> textLookup;

    TaskManager();

    // Injection: solving, skipping and opening a hint are reported there.
    void Construct(std::shared_ptr<contracts::IAnalytics> analytics);
    // Becomes `Instance()` and survives scene loads, or removes a later copy's object;
    // then builds the quest list (again after every scene load).
    void Awake() override;
    void OnDestroy() override;

    // Reports step i of `type`; ignored unless `type` is the current, unsolved quest.
    void Progress(int i, TaskType type);
    // Clears step i of the current quest, under the same guard.
    void ResetProgress(int i, TaskType type);
    // Clears every step of the current quest, under the same guard.
    void ResetProgress(TaskType type);
    // Advances past the current quest (solved or skipped).
    void Next();
    // Counts a skip, sends the quest to the back of the list and advances.
    void Skip();
    // Remembers that the current quest's hint is open.
    void SetAdviceIsOpen();
    // Whether the current quest's hint was opened (false without a current quest).
    bool GetAdviceIsOpen();
    // True when no quest is left to solve.
    bool TaskIsNull() const { return _tasks.empty(); }
    // Whether the current quest is solved (false without one).
    bool TaskIsDone();
    // The current quest's type, or Click_Money when there is none.
    TaskType GetCurrentTaskType() const;
    // Length of the fixed order minus the quests still open (4 for a fresh game).
    int GetCurrentTaskNumber() const;
    // The quest number the player sees: 1 for the first quest of a fresh game.
    int GetQuestNumber() const;
    // Number of quests still to solve.
    int OpenQuestCount() const { return static_cast<int>(_tasks.size()); }

    // The open quests; the first is the current one while quests remain.
    const std::vector<std::shared_ptr<Task>>& Tasks() const { return _tasks; }
    // The current quest, or null.
    Task* currentTask() const { return _currentTask.get(); }
    // The fixed order as rebuilt by the last initialisation.
    const std::vector<TaskType>& TaskTypes() const { return _taskTypes; }
    // The current quest's texts as last given to the panel.
    const TaskTexts& texts() const { return _texts; }

private:
    void Init();
    void FindPanel();
    ITaskPanel* Panel() const;
    void FillTexts();
    void DoneCheck();
    void OpneDoneUI();
    void OpenRateWindow();
    IPortalScreen* PortalScreen() const;
    engine::GameObject* FirstCanvas() const;
    std::shared_ptr<Task> MakeTask(TaskType type, int steps) const;
    void SortBySkipCount(std::vector<std::shared_ptr<Task>>& list) const;
    enum class QuestEvent { Done, Skip, Hint };
    // Logs the quest line and sends the quest event ("quest": number, "type": name).
    void Report(QuestEvent what, TaskType type);
    std::string Lookup(const std::string& key) const;
    static std::string IsDoneKey(TaskType type);
    static std::string OpenAdviceKey(TaskType type);

    std::shared_ptr<contracts::IAnalytics> _analytics;
    std::vector<std::shared_ptr<Task>> _tasks;
    std::shared_ptr<Task> _currentTask;
    std::vector<TaskType> _taskTypes;
    TaskTexts _texts;
    engine::Ref<engine::Component> _panelComponent;
    ITaskPanel* _panel = nullptr;  // valid while _panelComponent is alive
    engine::SubscriptionId _sceneLoaded = 0;
};

}  // namespace game
