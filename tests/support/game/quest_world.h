#pragma once
// A play scene with a quest manager, a quest panel, a canvas and a sound player, on a
// store that a test may hand from one run (Engine) to the next.
#include "support/game/fakes.h"

#include "portal/SoundManager.h"
#include "quests/TaskManager.h"

#include "engine/core/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

inline constexpr double kFrame = 1.0 / 60.0;

class RecordingPanel : public engine::Component, public game::ITaskPanel {
public:
    std::vector<game::TaskTexts> texts;
    std::vector<double> doneOpenedAt;  // game time of each opening
    void SetTaskTexts(const game::TaskTexts& t) override { texts.push_back(t); }
    void OpenDoneWindow() override { doneOpenedAt.push_back(GetEngine().clock().time()); }
};

struct QuestWorld {
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::unique_ptr<engine::Engine> engine;
    RecordingPanel* panel = nullptr;
    int rateWindowsOpened = 0;
    // Text of a key; every key has one unless a test says otherwise.
    std::function<std::string(const std::string&)> texts = [](const std::string& key) { return "text:" + key; };

    explicit QuestWorld(std::unique_ptr<engine::IPrefs> prefs = nullptr) {
        engine::EngineOptions options;
        options.prefs = std::move(prefs);
        engine = std::make_unique<engine::Engine>(std::move(options));
        engine->container().BindInstance<contracts::IAnalytics>(analytics);
        engine->audio().AddClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"win", 100, {0.5f}}));
        engine->RegisterScene("Play", [this](engine::Engine& e) { Build(e); });
        engine->RegisterScene("Other", [this](engine::Engine& e) { Build(e); });
    }

    // Builds the first scene; the manager wakes in it.
    game::TaskManager& Start() {
        engine->LoadSceneNow("Play");
        return Manager();
    }
    game::TaskManager& Manager() { return *game::TaskManager::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }

    // Reports every step of the current quest, then advances as the done window would.
    void SolveCurrent() {
        auto& tm = Manager();
        auto* task = tm.currentTask();
        if (!task) return;
        const auto type = task->taskType();
        for (int i = 0; i < static_cast<int>(task->progressSteps().size()); ++i) tm.Progress(i, type);
        tm.Next();
    }

    std::vector<game::TaskType> OpenTypes() {
        std::vector<game::TaskType> out;
        for (auto& t : Manager().Tasks()) out.push_back(t->taskType());
        return out;
    }

private:
    void Build(engine::Engine& e) {
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        panel = &e.CreateObject("TaskPanel", &canvas).AddComponent<RecordingPanel>();
        auto& sound = e.CreateObject("Sound");
        auto& source = sound.AddComponent<engine::AudioSource>();
        sound.AddComponent<game::SoundManager>().Audio = source;
        // Only the first scene's manager survives; later copies remove themselves.
        auto& tm = e.CreateObject("TaskManager").AddComponent<game::TaskManager>();
        tm.textLookup = texts;
        tm.RateWindow = [this](engine::GameObject&) { ++rateWindowsOpened; };
    }
};

// The 35 offered quests of a fresh game, in the fixed order.
inline std::vector<game::TaskType> OfferedOrder() {
    std::vector<game::TaskType> out;
    for (auto t : game::kFixedTaskOrder)
        if (game::TaskStepCount(t)) out.push_back(t);
    return out;
}

}  // namespace gametest
