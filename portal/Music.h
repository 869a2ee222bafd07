#pragma once
// Keeps the background music object unique for the whole run: the first one survives
// scene loads, the copies later scenes bring along remove themselves at once.
// Add it before the object's AudioSource so a copy never starts its music.
#include "engine/core/Object.h"

namespace game {

class Music : public engine::Component {
public:
    // The surviving music component, or absent.
    static engine::Ref<Music> instance;

    void Awake() override;
};

}  // namespace game
