#pragma once
// App-event quests: leaving the app (focus lost), putting it to sleep (paused), or
// closing it and starting again.
#include "quests/QuestDetector.h"

#include "engine/core/Object.h"

namespace game {

enum class TaskAplicationEventType : int32_t { Quit = 0, Hide = 1, TurnOffScreen = 2 };

class AplicationEventTask : public engine::Component, public engine::IAutomationView {
public:
    game::TaskType TaskType = game::TaskType::Click_Money;
    int32_t progressI = kStepNotSet;
    const int32_t progressI_default = kStepNotSet;
    TaskAplicationEventType EventType = TaskAplicationEventType::Quit;
    std::string SaveKey = "SaveKey";  // each instance gets its own in the scene

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // Reports progressI when it is set and a quest manager exists.
    void SetProgress();
    std::string DetectorType() const override { return TaskTypeName(TaskType); }
};

}  // namespace game
