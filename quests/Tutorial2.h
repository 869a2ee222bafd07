#pragma once
// The tutorial quests' windows: index 0 for Shake_Tutor, 1 for Trigger_Tutor, 2 for
// Click_RedPortalTutor. Once the last window has been opened ("Part1_Isdone_SaveKey" = 1)
// none of them opens or closes again.
#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace game {

class Tutorial2 : public engine::Component {
public:
    static const std::string Part1DoneKey;  // "Part1_Isdone_SaveKey"
    // The last one created.
    static engine::Ref<Tutorial2> instance;

    // --- set in the scene ---
    std::vector<engine::Ref<engine::GameObject>> TutorialWindows;

    void Awake() override;

    void OpenTutorWindow_Part1(int w);
    void CloseTutorWindow_Part1(int w);
    void CloseAllTutorWindow();

private:
    engine::GameObject* Window(int w) const;
};

}  // namespace game
