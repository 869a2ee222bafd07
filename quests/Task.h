#pragma once
// One quest: its type, its progress steps and its text and store keys.
#include "quests/TaskType.h"

#include "engine/store/Prefs.h"

#include <string>
#include <vector>

namespace game {

class Task {
public:
    // Prefix of the store key that counts the skips of a quest type.
    static const std::string SkipKeyPrefix;

    // All steps unset. A negative target is taken as 0.
    Task(TaskType type, int progressTarget, std::string adviceKey, std::string descriptionKey, std::string answerKey);

    TaskType taskType() const { return _type; }
    const std::string& adviceKey() const { return _adviceKey; }
    const std::string& descriptionKey() const { return _descriptionKey; }
    const std::string& answerKey() const { return _answerKey; }
    // "SkipKey" + type name.
    const std::string& SkipKey() const { return _skipKey; }
    const std::vector<bool>& progressSteps() const { return _progressSteps; }
    bool isDone() const { return _isDone; }

    // Sets step i, clamped into the steps; nothing once the quest is done.
    void SetProgress(int i);
    // Clears every step.
    void ResetProgress();
    // Clears step i; an index outside the steps (a detector's unset 10000) changes nothing.
    void ResetProgress(int i);
    // Whether every step is set; records the answer in isDone.
    bool Done();

    // Adds one to the stored skip count.
    void Skip(engine::IPrefs& prefs) const;
    // The stored skip count; a negative stored count reads as 0 (and is logged).
    int GetSkipValue(engine::IPrefs& prefs) const;

private:
    TaskType _type;
    bool _isDone = false;
    std::vector<bool> _progressSteps;
    std::string _adviceKey, _descriptionKey, _answerKey, _skipKey;
};

}  // namespace game
