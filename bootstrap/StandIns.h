#pragma once
// Interim consent manager, bound until the advertising library's consent manager is in
// the build: there is nothing to ask.
#include "contracts/IRemote.h"

#include <functional>

namespace game {

// No consent form exists: every request ends at once.
class ImmediateCmpManager : public contracts::ICmpManager {
public:
    // Calls onEnd before returning.
    void Request(std::function<void()> onEnd) override;
    void ResetConsent() override;
    bool IsFormAvailable() override { return false; }
};

}  // namespace game
