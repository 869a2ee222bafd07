/*
 * Holds a quest's steps as flags and counts its skips in the store under a key for each type.
 * Done() works out the solved state and caches it, and SetProgress trusts that cached value, so
 * Done() has to run after a step for the quest to become locked.
 */
#include "quests/Task.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <climits>

namespace game {

const std::string Task::SkipKeyPrefix = "SkipKey";

Task::Task(TaskType type, int progressTarget, std::string adviceKey, std::string descriptionKey,
           std::string answerKey)
    : _type(type),
      _progressSteps(static_cast<size_t>(std::max(0, progressTarget)), false),
      _adviceKey(std::move(adviceKey)),
      _descriptionKey(std::move(descriptionKey)),
      _answerKey(std::move(answerKey)),
      _skipKey(SkipKeyPrefix + TaskTypeName(type)) {}

void Task::SetProgress(int i) {
    if (_isDone || _progressSteps.empty()) return;
    const int last = static_cast<int>(_progressSteps.size()) - 1;
    // With 3 steps, index 7 sets step 2 and index -1 sets step 0.
    _progressSteps[static_cast<size_t>(std::clamp(i, 0, last))] = true;
}

void Task::ResetProgress() { std::fill(_progressSteps.begin(), _progressSteps.end(), false); }

void Task::ResetProgress(int i) {
    if (i < 0 || static_cast<size_t>(i) >= _progressSteps.size()) return;
    _progressSteps[static_cast<size_t>(i)] = false;
}

bool Task::Done() {
    // A quest without steps skips the loop and counts as solved.
    _isDone = true;
    for (bool step : _progressSteps) {
        if (!step) {
            _isDone = false;
            return false;
        }
    }
    return true;
}

void Task::Skip(engine::IPrefs& prefs) const {
    const int count = GetSkipValue(prefs);
    // Stops at INT_MAX, since adding one there would overflow.
    prefs.SetInt(_skipKey, count == INT_MAX ? count : count + 1);
}

int Task::GetSkipValue(engine::IPrefs& prefs) const {
    const int stored = prefs.GetInt(_skipKey, 0);
    if (stored < 0) {
        engine::Log::Warningf("[Quests] skip count {} under \"{}\" is negative; counting it as 0", stored, _skipKey);
        return 0;
    }
    return stored;
}

}  // namespace game
