#pragma once
// Starts the scene's Firebase systems in order and switches the engine's log output off
// for the rest of the run when it starts.
#include "remote/game/IFirebaseSystem.h"

#include "engine/core/Object.h"

#include <vector>

namespace game {

class FirebaseLoader : public engine::Component, public ILoaderFeedback {
public:
    // Scene setting: the components to start, in order.
    std::vector<engine::Ref<engine::Component>> FirebaseServices;

    void Start() override;
    // Rebuilds the system list; an entry that is no Firebase system is cleared.
    void Validate();
    void Init() override;

    int32_t currentSystem = 0;

private:
    std::vector<engine::Ref<engine::Component>> firebaseServices;
};

}  // namespace game
