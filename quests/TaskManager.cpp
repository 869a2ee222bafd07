// Quest manager. Sections: keys and creation, initialisation, progress, advancing,
// hints, helpers.
#include "quests/TaskManager.h"

#include "portal/SoundManager.h"
#include "texts/Localizator.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace game {

// ---------------------------------------------------------------- keys and creation

const std::string TaskManager::IsDoneSaveKeyPrefix = "SaveKey_IsDone";
// These strings name stored entries; changing one would lose sight of what is already saved under
// it.
const std::string TaskManager::OpenAdviceSaveKeySuffix = "SaveKey_OpenAdvice";
const std::string TaskManager::PlayerRatedSaveKey = "PlayerRatedSaveKey";
const std::string TaskManager::AdviceLocalizator = "Advice";
const std::string TaskManager::DescriptionLocalizator = "Description";
const std::string TaskManager::AnswerLocalizator = "Answer";

// The default lookup can be replaced through the public field before the manager wakes.
TaskManager::TaskManager() : textLookup([](const std::string& key) { return Localizator::GetTextValue(key); }) {}

void TaskManager::Construct(std::shared_ptr<contracts::IAnalytics> analytics) { _analytics = std::move(analytics); }

void TaskManager::Awake() {
    SingleInstance::Awake();
    if (IsDuplicate()) {
        // A later scene brought its own copy; the first manager keeps the progress.
        engine::Log::Info("[Quests] a quest manager already exists; removing the new copy");
        // Returning here leaves the copy without a subscription or a quest list, so it does not
        // react to scene loads.
        gameObject().SetActive(false);
        return;
    }
    auto& engine = GetEngine();
    // The panel is looked up before Init because Init ends by writing the current quest's texts
    // into it.
    _sceneLoaded = engine.sceneLoaded.Subscribe([this](const std::string&) {
        FindPanel();
        Init();
    });
    FindPanel();
    Init();
}

void TaskManager::OnDestroy() {
    // The id is still 0 in a removed copy, which never subscribed.
    if (_sceneLoaded) GetEngine().sceneLoaded.Unsubscribe(_sceneLoaded);
    _sceneLoaded = 0;
}

// ---------------------------------------------------------------- initialisation

void TaskManager::FindPanel() {
    auto& engine = GetEngine();
    _panel = engine.FindObjectOfType<ITaskPanel>();
    if (!_panel && panelTemplate) {
        if (auto* canvas = FirstCanvas())
            _panel = panelTemplate(*canvas);
        else
            engine::Log::Warningf("[Quests] scene \"{}\" has no canvas for the quest panel", engine.activeScene());
    }
    // The interface pointer alone cannot tell when the panel is destroyed. The component reference
    // can, and Panel() tests it before handing the pointer out.
    auto* component = dynamic_cast<engine::Component*>(_panel);
    _panelComponent = component;
    // A panel that is not a component could not be watched this way, so it is dropped.
    if (!component) _panel = nullptr;
}

ITaskPanel* TaskManager::Panel() const { return _panelComponent ? _panel : nullptr; }

// Builds new Task objects from the store, so steps of a half-finished quest do not survive a scene
// load; solved marks and skip counts do.
void TaskManager::Init() {
    auto& prefs = GetEngine().prefs();
    _taskTypes.assign(kFixedTaskOrder.begin(), kFixedTaskOrder.end());
    std::vector<std::shared_ptr<Task>> list;
    for (TaskType type : _taskTypes) {
        if (prefs.GetInt(IsDoneKey(type), 0) != 0) continue;
        auto steps = TaskStepCount(type);
        // A type without a step count is left out of the list.
        if (!steps) continue;
        list.push_back(MakeTask(type, *steps));
    }
    if (!list.empty()) SortBySkipCount(list);
    _tasks = std::move(list);
    // With nothing left, a quest solved just before the scene change stays current.
    if (!_tasks.empty()) {
        // The front of the list is the current quest; Next relies on the same rule.
        _currentTask = _tasks.front();
        FillTexts();
    }
}

void TaskManager::SortBySkipCount(std::vector<std::shared_ptr<Task>>& list) const {
    // Never-skipped quests first, then by skip count; ties keep the fixed order.
    auto& prefs = GetEngine().prefs();
    std::vector<std::pair<int, std::shared_ptr<Task>>> keyed;
    keyed.reserve(list.size());
    // Counts are read once up front, so sorting does not query the store and a negative count is
    // logged once per pass.
    for (auto& t : list) keyed.emplace_back(t->GetSkipValue(prefs), t);
    // Skip counts 0, 2, 0, 1 for quests A, B, C, D give the order A, C, D, B.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i) list[i] = std::move(keyed[i].second);
}

void TaskManager::FillTexts() {
    if (!_currentTask) return;
    const Task& t = *_currentTask;
    TaskTexts texts{Lookup(t.adviceKey()), Lookup(t.descriptionKey()), Lookup(t.answerKey())};
    // A quest missing from the text table shows its keys, so the gap is visible.
    if (texts.advice.empty()) texts = {t.adviceKey(), t.descriptionKey(), t.answerKey()};
    // Kept even without a panel, so texts() still answers.
    _texts = std::move(texts);
    if (auto* panel = Panel()) panel->SetTaskTexts(_texts);
}

// ---------------------------------------------------------------- progress

void TaskManager::Progress(int i, TaskType type) {
    // Refusing a solved quest also means DoneCheck rewards it only once, however often detectors
    // go on reporting.
    if (!_currentTask || _currentTask->taskType() != type || _currentTask->Done()) return;
    _currentTask->SetProgress(i);
    DoneCheck();
}

void TaskManager::ResetProgress(int i, TaskType type) {
    // A solved quest keeps its steps, so a detector that resets on finger lift cannot undo the
    // solution while the quest waits for Next.
    if (!_currentTask || _currentTask->Done() || _currentTask->taskType() != type) return;
    _currentTask->ResetProgress(i);
}

void TaskManager::ResetProgress(TaskType type) {
    if (!_currentTask || _currentTask->Done() || _currentTask->taskType() != type) return;
    _currentTask->ResetProgress();
}

bool TaskManager::TaskIsDone() { return _currentTask && _currentTask->Done(); }

void TaskManager::DoneCheck() {
    if (!_currentTask || !_currentTask->Done()) return;
    // Copied first, so the steps below still name the solved quest even if opening the window
    // changes the current one.
    const TaskType type = _currentTask->taskType();
    // Only the window waits for these three types; the store mark, sound and report below are not
    // delayed.
    if (type == TaskType::Accelerometer_Side || type == TaskType::AccelerometerClick_Owl ||
        type == TaskType::Trigger_Tutor)
        Invoke([this] { OpneDoneUI(); }, kDelayedDoneSeconds);
    else
        OpneDoneUI();
    // Saved on solving rather than in Next, so the quest is left out of the list even if the next
    // scene loads before the player advances.
    GetEngine().prefs().SetInt(IsDoneKey(type), 1);
    if (auto* sound = GetEngine().FindObjectOfType<SoundManager>()) sound->PlaySound(SoundManager::ChooseSound::Win);
    if (type == TaskType::Accelerometer_SideRight)
        if (auto* portal = PortalScreen()) portal->OnClick_LeftBar(false);
    // The quest is normally still in the list here, so the reported number is its own and not the
    // following one's.
    Report(QuestEvent::Done, type);
}

void TaskManager::OpneDoneUI() {
    // The panel is fetched when the call runs, which matters for the delayed case: the scene may
    // have changed by then.
    if (auto* panel = Panel())
        panel->OpenDoneWindow();
    else
        engine::Log::Warning("[Quests] quest solved but the scene has no quest panel to open");
}

// ---------------------------------------------------------------- advancing

void TaskManager::Next() {
    if (_currentTask) {
        // Searched by identity, because after a scene load a solved quest can stay current without
        // being in the rebuilt list; then nothing is erased.
        auto it = std::find(_tasks.begin(), _tasks.end(), _currentTask);
        if (it != _tasks.end()) _tasks.erase(it);
    }
    if (!_tasks.empty()) {
        _currentTask = _tasks.front();
        FillTexts();
        engine::Log::Infof("[Quests] current quest {}", TaskTypeName(_currentTask->taskType()));
    } else {
        // Only here does the current quest become null after having been set.
        _currentTask.reset();
    }
    // Skipping leaves the number unchanged, so this condition can hold again on each skip at
    // number 10.
    if (GetQuestNumber() == kRateQuestNumber && GetEngine().prefs().GetInt(PlayerRatedSaveKey, 0) == 0)
        OpenRateWindow();
    // Closes the bar as this quest becomes current; DoneCheck toggles it once the quest is solved.
    if (_currentTask && _currentTask->taskType() == TaskType::Accelerometer_SideRight)
        if (auto* portal = PortalScreen()) portal->CloseBar();
}

void TaskManager::Skip() {
    if (!_currentTask) return;
    const Task& current = *_currentTask;
    current.Skip(GetEngine().prefs());
    Report(QuestEvent::Skip, current.taskType());
    // A fresh task with unset steps joins the back before Next removes the old one. The number of
    // open quests therefore stays the same, and a lone remaining quest becomes current again.
    _tasks.push_back(MakeTask(current.taskType(), static_cast<int>(current.progressSteps().size())));
    Next();
}

void TaskManager::OpenRateWindow() {
    if (!RateWindow) {
        engine::Log::Warning("[Quests] the rating window is due but no rating window template is set");
        return;
    }
    auto* canvas = FirstCanvas();
    if (!canvas) {
        engine::Log::Warningf("[Quests] scene \"{}\" has no canvas for the rating window", GetEngine().activeScene());
        return;
    }
    RateWindow(*canvas);
}

// ---------------------------------------------------------------- hints

void TaskManager::SetAdviceIsOpen() {
    if (!_currentTask) return;
    auto& prefs = GetEngine().prefs();
    const auto key = OpenAdviceKey(_currentTask->taskType());
    // Read before the write below, which would otherwise make every opening look like a repeat.
    const bool first = prefs.GetInt(key, 0) == 0;
    prefs.SetInt(key, 1);
    // Reopening a bought hint is not a new opening.
    if (first) Report(QuestEvent::Hint, _currentTask->taskType());
}

bool TaskManager::GetAdviceIsOpen() {
    return _currentTask && GetEngine().prefs().GetInt(OpenAdviceKey(_currentTask->taskType()), 0) != 0;
}

// ---------------------------------------------------------------- helpers

TaskType TaskManager::GetCurrentTaskType() const {
    // The fallback is also a real quest type, so callers must rule out an empty list first, as
    // ManagerIfCurrent does.
    return _currentTask ? _currentTask->taskType() : TaskType::Click_Money;
}

int TaskManager::GetCurrentTaskNumber() const {
    // With 40 types in the order and 36 open, this gives 4. Types left out for lack of a step
    // count raise it just as solved ones do.
    return static_cast<int>(kFixedTaskOrder.size()) - static_cast<int>(_tasks.size());
}

// Shifts the count by the tutorial quests: 4 - 3 = 1 for a fresh game.
int TaskManager::GetQuestNumber() const { return GetCurrentTaskNumber() - loseQuests; }

IPortalScreen* TaskManager::PortalScreen() const { return GetEngine().FindObjectOfType<IPortalScreen>(); }

engine::GameObject* TaskManager::FirstCanvas() const {
    auto& engine = GetEngine();
    // Canvases that belong to another scene are passed over, so new windows land in the active
    // one.
    for (auto* canvas : engine.FindObjectsOfType<engine::Canvas>())
        if (canvas->gameObject().scene() == engine.activeScene()) return &canvas->gameObject();
    return nullptr;
}

std::shared_ptr<Task> TaskManager::MakeTask(TaskType type, int steps) const {
    const auto name = TaskTypeName(type);
    // The type name completes all three text keys, so renaming a type also changes the keys looked
    // up.
    return std::make_shared<Task>(type, steps, AdviceLocalizator + name, DescriptionLocalizator + name,
                                  AnswerLocalizator + name);
}

void TaskManager::Report(QuestEvent what, TaskType type) {
    const int number = GetQuestNumber();
    const char* event = "";
    switch (what) {
        case QuestEvent::Done:
            event = "quest_done";
            // The number is padded to three digits, so quest 7 is logged as 007.
            engine::Log::Info(fmt::format("Квест_{:03}_пройден", number));
            break;
        case QuestEvent::Skip:
            event = "quest_skip";
            engine::Log::Info(fmt::format("Квест_{:03}_пропущен", number));
            break;
        case QuestEvent::Hint:
            event = "quest_hint";
            engine::Log::Info(fmt::format("Квест_{:03}_подсказка", number));
            break;
    }
    // The log line above is written even when no analytics service was injected.
    if (!_analytics) return;
    contracts::ParamMap parameters;
    parameters.Add("quest", static_cast<int32_t>(number));
    parameters.Add("type", TaskTypeName(type));
    _analytics->Send(event, parameters, false);
}

// Calling an empty function object would throw; an empty result makes FillTexts show the keys
// instead.
std::string TaskManager::Lookup(const std::string& key) const { return textLookup ? textLookup(key) : std::string(); }

std::string TaskManager::IsDoneKey(TaskType type) {
    // Built from the enum value, so type 5 is stored under SaveKey_IsDone5. Renumbering the types
    // would attach saved marks to other quests.
    return IsDoneSaveKeyPrefix + std::to_string(static_cast<int32_t>(type));
}

// Uses the type name instead of its number, so here it is renaming a type that would lose its
// opened hint.
std::string TaskManager::OpenAdviceKey(TaskType type) { return TaskTypeName(type) + OpenAdviceSaveKeySuffix; }

}  // namespace game
