#pragma once
// The play and booster screens' stored local date-time: six decimal integers (year, month,
// day, hour, minute, second) without leading zeros, joined by a separator ("2024;3;7;9;5;30").
#include "engine/core/Clock.h"
#include "engine/store/Prefs.h"

#include <optional>
#include <string>

namespace game {

// The local time `now` in the stored form.
std::string FormatStoredDateTime(const engine::DateTime& local, char separator = ';');
// The stored form read back; absent unless its first six parts are integers forming a real date.
std::optional<engine::DateTime> ParseStoredDateTime(const std::string& text, char separator = ';');

// Stores the clock's local time under `key` and logs it. A failed write is logged.
void SaveDataTime(engine::IPrefs& prefs, const engine::Clock& clock, const std::string& key, char separator = ';');
// Whole seconds from the time stored under `key` to now (negative when the clock went back).
// Nothing stored ("clear"), or a value that is not a date-time, gives 0.
int GetSecondSinceLastSession(engine::IPrefs& prefs, const engine::Clock& clock, const std::string& key,
                              char separator = ';');

// Writes that log their failure and let the flow go on.
void StoreInt(engine::IPrefs& prefs, const std::string& key, int value);
void StoreFloat(engine::IPrefs& prefs, const std::string& key, float value);

}  // namespace game
