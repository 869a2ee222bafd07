#pragma once
// The splash screen's readiness flag: the start-up chain tells it when advertising is
// ready. The logo, minimum display time and exit to the start screen come later.
#include "engine/core/Object.h"

namespace game {

class Splash : public engine::Component {
public:
    // Called by the advertising service once it is ready.
    void Complete();
    bool isComplete() const { return _isComplete; }

private:
    bool _isComplete = false;
};

}  // namespace game
