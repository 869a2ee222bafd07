#pragma once
#include <cstdint>

namespace remote {

class IRemoteSwitcher {
public:
    virtual ~IRemoteSwitcher() = default;
    // Presses still needed for test mode (the start count when none were made); 0 = test mode on.
    virtual int32_t TestModeCounter() const = 0;
};

}  // namespace remote
