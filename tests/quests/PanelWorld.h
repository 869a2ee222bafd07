/*
 * Builds an engine with the quest panel, both tutorials and the quest manager in one scene, then
 * runs a frame so that a test starts from a live panel. The constructor binds the services before
 * it loads the scene, and Build creates the objects and keeps pointers to the parts that tests
 * drive. Those pointers belong to the scene built last, so they are valid only while that scene is
 * loaded. To imitate a restart, a test can pass a second world a store opened on the same data.
 */
#pragma once
// A scene with the quest panel wired as the game's scenes wire it, on a store that can be
// handed from one run to the next.
#include "bootstrap/ScreenFakes.h"

#include "bootstrap/Ads.h"
#include "quests/TaskUI.h"
#include "quests/Tutorial.h"
#include "quests/Tutorial2.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

struct PanelWorld {
    // Bound as the advert service unless the constructor is given makeAds; in that case this
    // object stays unused.
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::unique_ptr<engine::Engine> engine;
    game::TaskUI* panel = nullptr;
    game::Tutorial* tutorial = nullptr;
    game::Tutorial2* tutorial2 = nullptr;
    // Counts how often the first tutorial's Event fires.
    int tutorialEvents = 0;

    explicit PanelWorld(std::unique_ptr<engine::IPrefs> prefs = nullptr, std::string scene = "Game",
                        std::function<std::shared_ptr<contracts::IAdsService>(engine::Engine&)> makeAds = {}) {
        engine::EngineOptions o;
        o.prefs = std::move(prefs);
        o.resourceDirs = {PR_PACKAGED_RESOURCES};
        engine = std::make_unique<engine::Engine>(std::move(o));
        // makeAds receives the engine, so the engine has to exist first, and the service must be
        // bound before the scene's components look for it.
        if (makeAds)
            engine->container().BindInstance<contracts::IAdsService>(makeAds(*engine));
        else
            engine->container().BindInstance<contracts::IAdsService>(ads);
        engine->container().BindInstance<contracts::IAnalytics>(analytics);
        // The builder captures this, so the world must not be copied or moved.
        engine->RegisterScene(scene, [this](engine::Engine& e) { Build(e); });
        engine->LoadSceneNow(scene);
        Frames(1);
    }
    engine::GameObject& Obj(engine::GameObject& parent, const char* name, bool active = true) {
        auto& o = engine->CreateObject(name, &parent);
        o.SetActive(active);
        return o;
    }
    void Build(engine::Engine& e) {
        // Holds back waking until the scope ends, so the components find every field below already
        // filled in.
        engine::Engine::BuildScope scope(e);
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        e.CreateObject("Ads").AddComponent<game::Ads>();
        auto& root = Obj(canvas, "TaskPanel");
        panel = &root.AddComponent<game::TaskUI>();
        auto& info = Obj(root, "InfoWindow", false);
        panel->InfoWindow = info;
        panel->DoneWindow = Obj(root, "DoneWindow", false);
        // The advert window and the plain window share one object here, for the hint as for the
        // skip, so a test cannot tell which of the two fields opened it.
        panel->ADSAdviceWindow = panel->AdviceWindow = Obj(root, "ADSAdviceWindow", false);
        panel->ADSSkipWindow = panel->SkipWindow = Obj(root, "ADSSkipWindow", false);
        panel->TaskDescription = Obj(info, "Description").AddComponent<engine::Text>();
        panel->Advice = Obj(info, "Advice").AddComponent<engine::Text>();
        panel->TaskCounter = Obj(info, "Counter").AddComponent<engine::Text>();
        panel->TaskCounter->text = "3/35";
        panel->ProcentComplete = Obj(root, "Procent").AddComponent<engine::Text>();
        panel->OK_btn = Obj(info, "OK");
        auto& advice = Obj(info, "AdviceBtn");
        advice.AddComponent<engine::Button>();
        panel->Advice_btn = advice;
        panel->Next_btn = Obj(info, "Next");
        panel->Skip_btn = Obj(info, "SkipBtn");
        auto& animator = info.AddComponent<engine::Animator>();
        // The state names come from the panel's own fields, so the animator keeps matching if
        // those names change.
        animator.AddState(panel->AdviceAnimatorStateName, 0.5f);
        animator.AddState(panel->AdviceAnimatorClosedStateName, 0.01f);
        panel->AdviceAnimator = animator;

        auto& steps = Obj(canvas, "Tutorial");
        tutorial = &steps.AddComponent<game::Tutorial>();
        // The order of the names is the order of the steps, and all of them start hidden.
        for (const char* n : {"Step0", "Step1", "Step2", "Last"}) tutorial->StepsObj.push_back(Obj(steps, n, false));
        tutorial->Event.AddListener("count", [this] { ++tutorialEvents; });
        auto& windows = Obj(canvas, "Tutorial2");
        tutorial2 = &windows.AddComponent<game::Tutorial2>();
        for (const char* n : {"Shake", "Eight", "Red"}) tutorial2->TutorialWindows.push_back(Obj(windows, n, false));

        auto& tm = e.CreateObject("TaskManager").AddComponent<game::TaskManager>();
        // Echoes the key, so a key "a" shows as "text:a" and a test can see which key was asked
        // for without real texts.
        tm.textLookup = [](const std::string& key) { return "text:" + key; };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    game::TaskManager& Manager() { return *game::TaskManager::Instance(); }
    // Reads the object's own switch, not its parents', so a button can count as on while the info
    // window is closed. An unset reference counts as off.
    bool On(const engine::Ref<engine::GameObject>& o) const { return o && o->activeSelf(); }
    // The info window's buttons that show, in the order OK, hint, skip, next.
    std::vector<bool> Buttons() const {
        return {On(panel->OK_btn), On(panel->Advice_btn), On(panel->Skip_btn), On(panel->Next_btn)};
    }
};

}  // namespace gametest
