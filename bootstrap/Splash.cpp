#include "bootstrap/Splash.h"

#include "engine/core/Log.h"

namespace game {

void Splash::Complete() {
    _isComplete = true;
    engine::Log::Info("[Splash] advertising ready; start-up complete");
}

}  // namespace game
