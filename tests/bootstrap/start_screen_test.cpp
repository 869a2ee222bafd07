/*
 * Builds a start screen around faked advertising, consent, gift and analytics services and presses
 * its buttons by calling the manager's methods. A press is judged by what it leaves behind: clips
 * played, windows found by path, stored switches and adverts asked for. Scene changes and the gift
 * move on as frames are run, while the fakes let a test finish an advert or a preparation at a
 * moment of its choosing. Preferences are filled in before Start(), which loads the scene and
 * settles it for two frames.
 */
#include "bootstrap/ScreenFakes.h"

#include "bootstrap/Ads.h"
#include "bootstrap/StartScreenManager.h"
#include "portal/SoundManager.h"

#include "engine/core/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

// The start screen's component with its scene around it: canvas, ad bridge, sound player,
// quest manager, and templates that leave a named object behind.
struct StartWorld {
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<FakeCmp> cmp = std::make_shared<FakeCmp>();
    std::shared_ptr<FakeGift> gift = std::make_shared<FakeGift>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    // Set by the scene builder, as is face; both are null until Start() has loaded the scene.
    game::StartScreenManager* manager = nullptr;
    engine::Image* face = nullptr;

    StartWorld() {
        auto& c = engine->container();
        c.BindInstance<contracts::IAdsService>(ads);
        c.BindInstance<contracts::ICmpManager>(cmp);
        c.BindInstance<entry_gift::IEntryGiftLogic>(gift);
        c.BindInstance<contracts::IAnalytics>(analytics);
        engine->audio().AddClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"click", 100, {0.5f}}));
        engine->RegisterScene("StartScreen", [this](engine::Engine& e) {
            auto& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            e.CreateObject("Ads").AddComponent<game::Ads>();
            auto& sound = e.CreateObject("Sound");
            sound.AddComponent<game::SoundManager>().Audio = sound.AddComponent<engine::AudioSource>();
            e.CreateObject("TaskManager").AddComponent<game::TaskManager>();
            auto& obj = e.CreateObject("StartScreenManager", &canvas);
            manager = &obj.AddComponent<game::StartScreenManager>();
            manager->SoundOnSprt = "on";
            manager->SoundOffSprt = "off";
            // This image stands for the sound button's picture, so tests read the chosen sprite
            // name from face->picture.
            face = &e.CreateObject("Face", &canvas).AddComponent<engine::Image>();
            manager->Sound = *face;
            // The windows are plain named objects placed under the parent they are given, so their
            // path also shows which parent the manager chose.
            manager->RateWindow = [](engine::GameObject& p) { p.GetEngine().CreateObject("RateWindow", &p); };
            manager->LoadingWindow = [](engine::GameObject& p) { p.GetEngine().CreateObject("LoadingWindow", &p); };
        });
        engine->RegisterScene("Game", [](engine::Engine&) {});
    }
    void Start() {
        engine->LoadSceneNow("StartScreen");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    size_t Clicks() const {
        size_t n = 0;
        // Each comparison adds 1 or 0, so only plays of the click clip count.
        for (auto& p : engine->audio().played()) n += p.clip == "click";
        return n;
    }
};

}  // namespace

TEST(StartScreenTest, AFirstLaunchPlaysSoundAndTheSoundButtonSwitchesEverythingOffAndOn) {
    StartWorld w;
    w.Start();
    EXPECT_EQ(w.engine->audio().volume(), 1);
    EXPECT_EQ(w.face->picture, "on");
    // The default is not written back: the key appears only after the first press.
    EXPECT_FALSE(w.engine->prefs().HasKey(game::StartScreenManager::SoundSaveKey));

    w.manager->OnClick_Sound();
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(w.engine->prefs().GetInt(game::StartScreenManager::SoundSaveKey, -1), 0);
    EXPECT_EQ(w.engine->audio().volume(), 0);
    EXPECT_EQ(w.face->picture, "off");

    w.manager->OnClick_Sound();
    EXPECT_EQ(w.engine->prefs().GetInt(game::StartScreenManager::SoundSaveKey, -1), 1);
    EXPECT_EQ(w.engine->audio().volume(), 1);
    EXPECT_EQ(w.face->picture, "on");
}

TEST(StartScreenTest, AStoredSwitchOffMutesFromTheStart) {
    StartWorld w;
    w.engine->prefs().SetInt(game::StartScreenManager::SoundSaveKey, 0);
    w.Start();
    EXPECT_EQ(w.engine->audio().volume(), 0);
    EXPECT_EQ(w.face->picture, "off");
}

TEST(StartScreenTest, ButtonsThatBelongToTheCurrentQuestDoNothing) {
    using game::TaskType;
    struct Case {
        const char* button;
        TaskType quest;
        bool quiet;  // no click, no window
    };
    // Each button is tried during its own quest and during a foreign one, so a button that is
    // always silent fails as surely as one that always clicks. Rate and RateIOS share a quest.
    const Case cases[] = {
        {"Rate", TaskType::Click_RateGames, true},    {"Rate", TaskType::Click_MoreGames, false},
        {"RateIOS", TaskType::Click_RateGames, true}, {"RateIOS", TaskType::Click_Money, false},
        {"MoreGames", TaskType::Click_MoreGames, true}, {"MoreGames", TaskType::Click_RateGames, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " during " + game::TaskTypeName(c.quest));
        StartWorld w;
        // Must precede Start(): the quest is written to the preferences, where the quest manager
        // created with the scene finds it.
        MakeCurrent(w.engine->prefs(), c.quest);
        w.Start();
        // Stops the test here if the quest did not take, since the checks below depend on it.
        ASSERT_EQ(game::TaskManager::Instance()->GetCurrentTaskType(), c.quest);
        const std::string b = c.button;
        if (b == "Rate") w.manager->OnClick_Rate();
        if (b == "RateIOS") w.manager->OnClick_RateIOS();
        if (b == "MoreGames") w.manager->OnClick_MoreGames();
        EXPECT_EQ(w.Clicks(), c.quiet ? 0u : 1u);
        const bool window = w.engine->Find("Canvas/RateWindow") != nullptr;
        EXPECT_EQ(window, b == "Rate" && !c.quiet) << "only the rate button opens the rating window";
    }
}

TEST(StartScreenTest, PlayShowsTheLoadingWindowAndLeavesForTheGameThroughTheBridge) {
    StartWorld w;
    w.Start();
    w.manager->OnClick_Play();
    // Found below the manager's own object, whereas the rating window sits directly under the
    // canvas.
    EXPECT_NE(w.engine->Find("Canvas/StartScreenManager/LoadingWindow"), nullptr);
    EXPECT_EQ(w.Clicks(), 1u);
    ASSERT_EQ(w.ads->interstitial->calls.size(), 1u);
    EXPECT_EQ(w.ads->interstitial->calls[0].target, "Game");
    // Plays the advert's end by hand; the scene load it starts is finished within the next two
    // frames.
    w.ads->interstitial->calls[0].onEnd();
    w.Frames(2);
    EXPECT_EQ(w.engine->activeScene(), "Game");
}

TEST(StartScreenTest, TheBackKeyQuitsTheApp) {
    StartWorld w;
    w.Start();
    EXPECT_FALSE(w.engine->quitRequested());
    w.engine->input().KeyDown(engine::KeyCode::Escape);
    w.Frames(1);
    EXPECT_TRUE(w.engine->quitRequested());
}

TEST(StartScreenTest, TheGiftIsPreparedThenEnteredOnlyWithoutAConsentForm) {
    struct Case {
        const char* name;
        bool formAvailable;
        bool prepareFails;
        int enters;
    };
    for (Case c : {Case{"no consent form", false, false, 1}, Case{"a consent form", true, false, 0},
                   Case{"the window cannot be made", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        StartWorld w;
        w.cmp->formAvailable = c.formAvailable;
        engine::LogCapture log;
        w.Start();
        EXPECT_EQ(w.gift->prepares, 1);
        // The prepared task is still open here, so these frames show that entering waits for it.
        w.Frames(3);
        EXPECT_EQ(w.gift->enters, 0) << "not before the preparation has finished";
        if (c.prepareFails)
            w.gift->prepared.SetError(std::runtime_error("no asset"));
        else
            w.gift->prepared.SetResult();
        w.Frames(2);
        EXPECT_EQ(w.gift->enters, c.enters);
        // The log line goes with the entry: one on success, none when a form is available or the
        // preparation failed.
        EXPECT_EQ(log.Count("Exit _entryGiftLogic"), static_cast<size_t>(c.enters));
    }
}

TEST(StartScreenTest, WithoutTheBridgeOrATemplateTheButtonsStillWork) {
    StartWorld w;
    w.Start();
    // An empty template may only cost the window; the press still clicks.
    w.manager->RateWindow = nullptr;
    EXPECT_NO_THROW(w.manager->OnClick_Rate());
    EXPECT_EQ(w.Clicks(), 1u);
    // Destroy takes effect at the end of a frame, so one frame is run before Play, or the bridge
    // would still be there.
    w.engine->Destroy(*w.engine->Find("Ads"));
    w.Frames(1);
    w.manager->OnClick_Play();
    w.Frames(1);
    EXPECT_EQ(w.engine->activeScene(), "Game") << "no advert to wait for";
}
