/*
 * Spins its object with one endless tween: -360 degrees in each one-second loop.
 */
#include "bootstrap/LoadIcon.h"

#include "engine/tween/Tween.h"

namespace game {

void LoadIcon::Start() {
    GetEngine().Get<engine::TweenSystem>().Rotate(gameObject(), -360, 1).SetEase(engine::Ease::OutFlash).SetLoops(-1);
}

}  // namespace game
