#pragma once
// The figure-of-eight quest: while the finger is down a trail object follows it through
// the trigger zones (DrawEightTrigger); lifting the finger wipes the drawn trail and
// every step of the quest, so the figure counts only in one stroke.
#include "quests/QuestDetector.h"

#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "engine/ui/TrailRenderer.h"

namespace game {

class DrawEight : public engine::Component, public engine::IAutomationView {
public:
    game::TaskType TaskType = game::TaskType::Trigger_8;
    engine::Ref<engine::GameObject> TrailGO;  // tagged kTrailTag, carries a 2D collider
    engine::Ref<engine::TrailRenderer> Trail;

    static constexpr const char* kTrailTag = "Trail GO";
    // Where the trail object waits while no finger is down: far off every zone.
    static constexpr engine::Vec3 kParked{100, 100, 100};

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Clears every step of the quest.
    void ResetProgress();
    std::string DetectorType() const override { return TaskTypeName(TaskType); }

private:
    void TrailOff();
    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
