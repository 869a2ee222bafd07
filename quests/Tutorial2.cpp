/*
 * Opens and closes a row of tutorial windows by index until a stored flag marks the part as done.
 * The quest panel reaches it through the static instance, which Awake sets, and picks the index
 * for the current quest.
 */
#include "quests/Tutorial2.h"

#include "engine/core/Log.h"

namespace game {

const std::string Tutorial2::Part1DoneKey = "Part1_Isdone_SaveKey";
engine::Ref<Tutorial2> Tutorial2::instance;

void Tutorial2::Awake() { instance = this; }

engine::GameObject* Tutorial2::Window(int w) const {
    // A bad index is logged and gives null, which callers must check; an unset window gives null
    // without a warning.
    if (w < 0 || w >= static_cast<int>(TutorialWindows.size())) {
        engine::Log::Warningf("[Tutorial] no tutorial window {} (there are {})", w, TutorialWindows.size());
        return nullptr;
    }
    return TutorialWindows[static_cast<size_t>(w)].get();
}

void Tutorial2::OpenTutorWindow_Part1(int w) {
    auto& prefs = GetEngine().prefs();
    if (prefs.GetInt(Part1DoneKey, 0) != 0) return;
    CloseAllTutorWindow();
    if (auto* window = Window(w)) window->SetActive(true);
    // Opening the last window completes the part: with three windows, w = 2 stores the flag, and
    // later open calls return at once.
    if (w + 1 == static_cast<int>(TutorialWindows.size())) {
        try {
            prefs.SetInt(Part1DoneKey, 1);
        } catch (const std::exception& e) {
            engine::Log::Errorf("[Tutorial] \"{}\" could not be stored: {}", Part1DoneKey, e.what());
        }
    }
}

void Tutorial2::CloseTutorWindow_Part1(int w) {
    if (GetEngine().prefs().GetInt(Part1DoneKey, 0) != 0) return;
    if (auto* window = Window(w)) window->SetActive(false);
}

void Tutorial2::CloseAllTutorWindow() {
    for (auto& window : TutorialWindows)
        if (auto* o = window.get()) o->SetActive(false);
}

}  // namespace game
