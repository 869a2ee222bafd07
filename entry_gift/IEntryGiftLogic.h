#pragma once
// The welcome gift: shown on the start screen until its button is pressed once.
// Main thread only.
#include "engine/core/Task.h"

#include <functional>

namespace entry_gift {

class IEntryGiftLogic {
public:
    virtual ~IEntryGiftLogic() = default;
    // Creates the hidden window while the gift is still due; fails when the window cannot be made.
    virtual engine::Task<void> Prepare() = 0;
    // Opens the prepared window (onExit runs after its button), or calls onExit at once
    // when the gift was already taken.
    virtual void Enter(std::function<void()> onExit) = 0;
};

}  // namespace entry_gift
