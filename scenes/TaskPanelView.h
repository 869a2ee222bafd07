#pragma once
// Window templates of the quest screens: the quest panel (info, hint offer, skip offer and
// done windows), the rating window, the quest button, the all-solved window, and the
// first-run tutorial with the tutorial-quest windows.
#include "engine/core/Engine.h"
#include "quests/QuestHooks.h"

namespace game {
class Tutorial;
}

namespace scenes {

// The quest panel under `canvas`; the quest manager calls it for scenes without one.
game::ITaskPanel* BuildTaskPanel(engine::GameObject& canvas);

// The rating window under `parent`.
void BuildRateWindow(engine::GameObject& parent);

// The round quest button at `x, y` (top-left, 190 px across) under `canvas`.
engine::GameObject& AddQuestButton(engine::GameObject& canvas, float x, float y);

// The window shown once when every quest is solved, under `canvas`.
void AddTasklessWindow(engine::GameObject& canvas);

// The quests solved by leaving the screen alone or leaving the app for the home screen.
void AddQuietQuests(engine::GameObject& parent);

// The first-run tutorial's steps and the tutorial-quest windows, on a canvas of their own
// above the screen. Steps: 0 quest button, 1 the info window's OK, 2 choose a portal,
// 3 the blue portal, 4 the elephant, 5 (the last) good luck.
game::Tutorial& AddTutorials(engine::Engine& engine);

}  // namespace scenes
