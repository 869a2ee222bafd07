/*
 * Runs the scene's Firebase systems as a chain: Start validates the list and calls Init, and each
 * system calls Init again through its feedback to launch the one after it.
 */
#include "remote/game/FirebaseLoader.h"

#include "engine/core/Log.h"

namespace game {

void FirebaseLoader::Start() {
    engine::Log::SetEnabled(false);
    Validate();
    Init();
}

void FirebaseLoader::Validate() {
    // Cleared first so that a repeated call does not list a system twice.
    firebaseServices.clear();
    for (auto& entry : FirebaseServices) {
        if (!entry) continue;
        if (dynamic_cast<IFirebaseSystem*>(entry.get()))
            firebaseServices.push_back(entry);
        else
            entry.Reset();
    }
}

void FirebaseLoader::Init() {
    if (firebaseServices.empty()) return;
    if (currentSystem >= 0 && static_cast<size_t>(currentSystem) < firebaseServices.size()) {
        // A system destroyed since validation is skipped over, not called.
        auto* system = firebaseServices[static_cast<size_t>(currentSystem)]
                           ? dynamic_cast<IFirebaseSystem*>(firebaseServices[static_cast<size_t>(currentSystem)].get())
                           : nullptr;
        // Advanced before the launch, because a system may call Init() from inside LaunchInit()
        // and would otherwise be started again.
        ++currentSystem;
        if (!system) {
            Init();
            return;
        }
        // The feedback must be in place before LaunchInit(), which may already use it.
        system->SetFeedback(this);
        system->LaunchInit();
        return;
    }
    ++currentSystem;
}

}  // namespace game
