#pragma once
// What the quest manager needs of the screens around it: the quest panel of the scene and
// the portal screen's finger bar. The screens implement these on their components; the
// manager finds them in the loaded scene and does without them when they are absent.
#include <string>

namespace game {

// The three texts of the current quest as the panel shows them.
struct TaskTexts {
    std::string advice;       // the hint
    std::string description;  // the riddle
    std::string answer;       // shown after a paid skip
    bool operator==(const TaskTexts&) const = default;
};

class ITaskPanel {
public:
    virtual ~ITaskPanel() = default;
    // Puts the current quest's texts into the panel.
    virtual void SetTaskTexts(const TaskTexts& texts) = 0;
    // Opens the done window of the solved current quest.
    virtual void OpenDoneWindow() = 0;
};

class IPortalScreen {
public:
    virtual ~IPortalScreen() = default;
    // Moves the finger bar to its closed place.
    virtual void CloseBar() = 0;
    // Toggles the finger bar (drag: the call comes from a swipe, not a tap).
    virtual void OnClick_LeftBar(bool drag) = 0;
};

}  // namespace game
