#pragma once
// The turning loading icon: one full turn clockwise per second, for ever, easing out
// with a flash at the end of every turn.
#include "engine/core/Object.h"

namespace game {

class LoadIcon : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
