/*
 * Shows one step object at a time and remembers progress in two stored flags, one for the finished
 * tutorial and one for the last step having been shown. Start picks the entry point from those
 * flags and the quest's own solved flag; after that, clicks and the quest panel move it on.
 */
#include "quests/Tutorial.h"

#include "quests/TaskManager.h"

#include "engine/core/Log.h"

namespace game {

const std::string Tutorial::TutorialKey = "Tutorial";
const std::string Tutorial::LastStepKey = "TutorialLastStep";

void Tutorial::Start() {
    auto& prefs = GetEngine().prefs();
    if (prefs.GetInt(TutorialKey, 0) != 0) return;
    // Must match the key under which the manager stores a solved quest: its prefix followed by the
    // type's number, 37 for Click_Elephant.
    const auto solvedKey = TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int32_t>(Quest));
    if (prefs.GetInt(solvedKey, 0) == 0) {
        OnClick_Step(0);
        return;
    }
    // Starting over would lead through a quest that is gone and never reach "Got this".
    OnClick_CloseAll();
    ShowLast();
    if (prefs.GetInt(LastStepKey, 0) == 0) Store(LastStepKey);
}

void Tutorial::OnClick_Step(int index) {
    OnClick_CloseAll();
    if (GetEngine().prefs().GetInt(TutorialKey, 0) == 0) {
        if (index >= 0 && index < static_cast<int>(StepsObj.size())) {
            if (auto* step = StepsObj[static_cast<size_t>(index)].get()) step->SetActive(true);
        } else {
            engine::Log::Warningf("[Tutorial] no step {} (the tutorial has {})", index, StepsObj.size());
        }
    }
    // Stands outside the check above, so the event still runs after the tutorial is finished.
    if (index == 2) Event.Invoke();
}

void Tutorial::OnClick_Done() {
    Store(TutorialKey);
    OnClick_CloseAll();
}

void Tutorial::LastStep() {
    if (GetEngine().prefs().GetInt(LastStepKey, 0) != 0) return;
    HideSteps();
    ShowLast();
    Store(LastStepKey);
}

void Tutorial::HideSteps() {
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty list. With four
    // steps it hides 0 to 2.
    for (size_t i = 0; i + 1 < StepsObj.size(); ++i)
        if (auto* s = StepsObj[i].get()) s->SetActive(false);
}

int Tutorial::ShownStep() const {
    for (size_t i = 0; i < StepsObj.size(); ++i)
        if (auto* s = StepsObj[i].get(); s && s->activeSelf()) return static_cast<int>(i);
    return -1;
}

void Tutorial::ShowLast() {
    if (!StepsObj.empty())
        if (auto* last = StepsObj.back().get()) last->SetActive(true);
}

void Tutorial::OnClick_CloseAll() {
    for (auto& step : StepsObj)
        if (auto* s = step.get()) s->SetActive(false);
}

void Tutorial::Store(const std::string& key) {
    // A failed write is only logged, so play goes on, but the flag may be unset at the next start.
    try {
        GetEngine().prefs().SetInt(key, 1);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[Tutorial] \"{}\" could not be stored: {}", key, e.what());
    }
}

}  // namespace game
