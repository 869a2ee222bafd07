/*
 * Moves the trail object with the held pointer while the quest is current, so that the zones it
 * enters can report their steps. On release it parks the object, wipes the trail and clears all
 * steps.
 */
#include "quests/DrawEight.h"

namespace game {

void DrawEight::Start() { _camera = engine::Camera::Main(GetEngine()); }

void DrawEight::TrailOff() {
    if (auto* trail = Trail.get(); trail && trail->enabled()) {
        // Points are dropped before disabling, so the next stroke starts without the old line.
        trail->Clear();
        trail->SetEnabled(false);
    }
}

void DrawEight::Update() {
    if (!ManagerIfCurrent(TaskType)) {
        TrailOff();
        return;
    }
    auto& input = GetEngine().input();
    const bool held = input.GetMouseButton(0);
    auto* go = TrailGO.get();
    if (held) {
        if (auto* trail = Trail.get(); trail && !trail->enabled()) trail->SetEnabled(true);
        // Looks again when no live camera is held.
        if (!_camera) _camera = engine::Camera::Main(GetEngine());
        if (go && _camera) {
            go->SetPosition(_camera->CanvasToWorld(input.mousePosition()));
            go->transform.localPosition.z = 0;
        }
    } else {
        TrailOff();
        if (go) go->SetPosition(kParked);
        ResetProgress();
    }
}

void DrawEight::OnDestroy() { ResetProgress(); }

void DrawEight::ResetProgress() {
    if (auto* tm = LiveTaskManager()) tm->ResetProgress(TaskType);
}

}  // namespace game
