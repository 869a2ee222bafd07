#pragma once
// A counter of upgrades kept in the store. Main thread only.
#include <cstdint>

namespace analytics {

class IUpgradeManager {
public:
    virtual ~IUpgradeManager() = default;
    virtual int32_t GetUpgradesCount() = 0;
    virtual void IncrementUpgradeCount() = 0;
};

}  // namespace analytics
