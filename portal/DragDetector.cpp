/*
 * Judges a drag by its start and end x alone: from 500 to 370 is a leftward swipe, to 380 is too
 * short.
 */
#include "portal/DragDetector.h"

#include "portal/Game.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace game {

void DragDetector::MouseDragBegin(const engine::PointerEventData& pointer) { posX = pointer.position.x; }

void DragDetector::MouseDragEnd(const engine::PointerEventData& pointer) {
    if (delay) return;
    const float x = pointer.position.x;
    const bool tutorialDone = GetEngine().prefs().GetInt(Game::TutorialKey, 0) != 0;
    if (!tutorialDone || std::fabs(x - posX) < closeDist || x == posX) return;
    // Set before Event, since Game::OnClick_LeftBar reads the direction from here.
    RightDrag = x > posX;
    if (Event) Event();
    delay = true;
    Invoke([this] { delay = false; }, kDelaySeconds);
}

}  // namespace game
