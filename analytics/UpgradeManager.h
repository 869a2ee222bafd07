#pragma once
#include "analytics/IUpgradeManager.h"

namespace engine {
class IPrefs;
}

namespace analytics {

// The upgrade counter under "UpgradeCount" (absent = 0).
class UpgradeManager : public IUpgradeManager {
public:
    static constexpr const char* UpgradeCountKey = "UpgradeCount";

    explicit UpgradeManager(engine::IPrefs& prefs) : _prefs(prefs) {}
    int32_t GetUpgradesCount() override;
    // Stores the count plus one and logs "[IUpgradeManager] IncrementUpgradeCount To <n>".
    void IncrementUpgradeCount() override;

private:
    engine::IPrefs& _prefs;
};

}  // namespace analytics
