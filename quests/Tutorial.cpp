#include "quests/Tutorial.h"

#include "engine/core/Log.h"

namespace game {

const std::string Tutorial::TutorialKey = "Tutorial";
const std::string Tutorial::LastStepKey = "TutorialLastStep";

void Tutorial::Start() {
    if (GetEngine().prefs().GetInt(TutorialKey, 0) == 0) OnClick_Step(0);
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
    if (index == 2) Event.Invoke();
}

void Tutorial::OnClick_Done() {
    Store(TutorialKey);
    OnClick_CloseAll();
}

void Tutorial::LastStep() {
    if (GetEngine().prefs().GetInt(LastStepKey, 0) != 0) return;
    if (!StepsObj.empty())
        if (auto* last = StepsObj.back().get()) last->SetActive(true);
    Store(LastStepKey);
}

void Tutorial::OnClick_CloseAll() {
    for (auto& step : StepsObj)
        if (auto* s = step.get()) s->SetActive(false);
}

void Tutorial::Store(const std::string& key) {
    try {
        GetEngine().prefs().SetInt(key, 1);
    } catch (const std::exception& e) {
        engine::Log::Errorf("[Tutorial] \"{}\" could not be stored: {}", key, e.what());
    }
}

}  // namespace game
