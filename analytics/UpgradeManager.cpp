/*
 * Counts upgrades by reading the store, adding one and writing the result back. No copy is kept in
 * memory, so each read shows what the store holds.
 */
#include "analytics/UpgradeManager.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

#include <climits>

namespace analytics {

int32_t UpgradeManager::GetUpgradesCount() { return _prefs.GetInt(UpgradeCountKey, 0); }

void UpgradeManager::IncrementUpgradeCount() {
    int count = GetUpgradesCount();
    // At INT_MAX the count stays put, which avoids signed overflow.
    if (count < INT_MAX) ++count;
    try {
        _prefs.SetInt(UpgradeCountKey, count);
    } catch (const engine::StoreError& e) {
        engine::Log::Errorf("[IUpgradeManager] the upgrade count could not be stored: {}", e.what());
    }
    engine::Log::Infof("[IUpgradeManager] IncrementUpgradeCount To {}", count);
}

}  // namespace analytics
