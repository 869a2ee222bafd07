/*
 * Ends each consent request on the spot: onEnd runs inside Request, so a caller must be ready for
 * it beforehand.
 */
#include "bootstrap/StandIns.h"

#include "engine/core/Log.h"

namespace game {

void ImmediateCmpManager::Request(std::function<void()> onEnd) {
    engine::Log::Info("[Consent] no consent form in this build; consent flow ends at once");
    if (onEnd) onEnd();
}

void ImmediateCmpManager::ResetConsent() { engine::Log::Info("[Consent] no consent state to reset in this build"); }

}  // namespace game
