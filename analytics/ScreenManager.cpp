/*
 * Stores the name before raising the event, so a subscriber calling GetCurrentScreen already sees
 * it.
 */
#include "analytics/ScreenManager.h"

namespace analytics {

void ScreenManager::SetCurrentScreen(const std::string& name) {
    _sceneName = name;
    if (!_onCurrentScreenSet.Empty()) _onCurrentScreenSet.Raise(name);
}

}  // namespace analytics
