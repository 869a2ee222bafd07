// The upgrade count stops at the largest stored integer instead of wrapping round.
#include "analytics/UpgradeManager.h"
#include "engine/store/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <climits>

TEST(UpgradeCount, SaturatesAtTheLargestIntegerInsteadOfWrapping) {
    engine::MemoryPrefs prefs;
    prefs.SetInt(analytics::UpgradeManager::UpgradeCountKey, INT_MAX - 1);
    analytics::UpgradeManager upgrades(prefs);
    upgrades.IncrementUpgradeCount();
    EXPECT_EQ(upgrades.GetUpgradesCount(), INT_MAX);
    upgrades.IncrementUpgradeCount();
    EXPECT_EQ(upgrades.GetUpgradesCount(), INT_MAX);
}
