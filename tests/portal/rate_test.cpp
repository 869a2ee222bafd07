/*
 * Checks what a tapped star draws, stores, reports and opens in the rating window, and when.
 * RateWorld builds a scene with the window, its pages, five stars, a quest manager and a sound
 * player, and lets tests read back analytics events and opened pages. A low rating leads to the
 * feedback page and counts on sending; a high one, outside the five-star quest, is stored at once
 * and reported after a wait that the tests step through in frames. Star numbers start at zero, so
 * five stars are tapped and reported as 4.
 */
#include "bootstrap/ScreenFakes.h"

#include "portal/Rate.h"
#include "portal/SoundManager.h"

#include "engine/core/Audio.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <optional>

using namespace gametest;
using game::TaskType;

namespace {

constexpr const char* kStore = "https://store.test/portal-riddles";

// The rating window in a scene with a quest manager and a sound player.
struct RateWorld {
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    // A plain pointer into the scene: once the window is destroyed, nothing that reads it, such as
    // StarsDrawn(), may be called. `root` can still be tested then, as it turns false.
    game::Rate* rate = nullptr;
    engine::Ref<engine::GameObject> root;

    explicit RateWorld(std::optional<TaskType> current = std::nullopt) {
        engine->container().BindInstance<contracts::IAnalytics>(analytics);
        engine->audio().AddClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"click", 100, {0.5f}}));
        engine->resources().Put(game::StoreSettings::RecordName, {{"StorePage", kStore}});
        if (current) MakeCurrent(engine->prefs(), *current);
        // The lambda keeps `this` and fills in `rate` and `root` during the load, so a RateWorld
        // must stay where it was built. The analytics, the clip, the store record and the current
        // quest are in place before the load, ready for the components.
        engine->RegisterScene("StartScreen", [this](engine::Engine& e) {
            engine::Engine::BuildScope scope(e);
            auto& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& sound = e.CreateObject("Sound");
            sound.AddComponent<game::SoundManager>().Audio = sound.AddComponent<engine::AudioSource>();
            e.CreateObject("TaskManager").AddComponent<game::TaskManager>();
            auto& window = e.CreateObject("Rate", &canvas);
            root = window;
            rate = &window.AddComponent<game::Rate>();
            auto& windows = e.CreateObject("Windows", &window);
            rate->Windows = windows;
            rate->SmallWindow = e.CreateObject("SmallWindow", &windows);
            auto& big = e.CreateObject("BigWindow", &windows);
            // The feedback and thanks pages start hidden, so finding one shown later proves that
            // the tap or the sending opened it.
            big.SetActive(false);
            rate->BigWindow = big;
            auto& thanks = e.CreateObject("ThanksWindow", &window);
            thanks.SetActive(false);
            rate->ThanksWindow = thanks;
            rate->StarFull = "full";
            rate->StarEmpty = "empty";
            for (int i = 0; i < 5; ++i) {
                auto& star = e.CreateObject("Star" + std::to_string(i), rate->SmallWindow.get()).AddComponent<engine::Image>();
                star.picture = "empty";
                rate->Stars.push_back(star);
            }
        });
        engine->LoadSceneNow("StartScreen");
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    std::string StarsDrawn() const {
        std::string s;
        for (auto& star : rate->Stars) s += star->picture == "full" ? '*' : '.';
        return s;
    }
    // A destroyed object counts as not shown, because the reference is tested before it is used.
    bool On(const engine::Ref<engine::GameObject>& o) const { return o && o->activeSelf(); }
    int Rated() const { return engine->prefs().GetInt(game::Rate::PlayerRatedSaveKey, 0); }
    std::vector<int> Reported() const {
        std::vector<int> out;
        // An empty result means that nothing has been reported so far, which lets tests check the
        // moment of the report as well as its value.
        for (auto& e : analytics->Named("ev_rating")) {
            EXPECT_FALSE(e.withoutBaseParameters);
            out.push_back(std::get<int32_t>(*e.parameters.Find("value")));
        }
        return out;
    }
};

}  // namespace

TEST(RateTest, ThreeStarsOpenTheFeedbackPageAndSendingReportsValueTwo) {
    RateWorld w;
    w.rate->OnClick_Star(2);
    EXPECT_EQ(w.StarsDrawn(), "***..");
    EXPECT_FALSE(w.On(w.rate->SmallWindow));
    EXPECT_TRUE(w.On(w.rate->BigWindow));
    EXPECT_EQ(w.Rated(), 0) << "not before sending";
    w.rate->OnClick_Send();
    EXPECT_EQ(w.Reported(), std::vector<int>{2});
    EXPECT_FALSE(w.On(w.rate->Windows));
    EXPECT_TRUE(w.On(w.rate->ThanksWindow));
    EXPECT_EQ(w.Rated(), 1);
    EXPECT_TRUE(w.engine->device().openedUrls().empty());
}

TEST(RateTest, FiveStarsMarkTheRatingAtOnceAndOpenTheStorePageOneSecondLater) {
    RateWorld w;
    w.rate->OnClick_Star(4);
    EXPECT_EQ(w.StarsDrawn(), "*****");
    EXPECT_EQ(w.Rated(), 1);
    // At sixty frames a second, 55 frames are about 0.92 s and the ten after them make 1.08 s, so
    // the page and the report must come between the two checks.
    w.Frames(55);
    EXPECT_TRUE(w.engine->device().openedUrls().empty()) << "not before a second";
    EXPECT_TRUE(w.Reported().empty());
    w.Frames(10);
    EXPECT_EQ(w.engine->device().openedUrls(), std::vector<std::string>{kStore});
    EXPECT_EQ(w.Reported(), std::vector<int>{4});
    EXPECT_TRUE(w.On(w.rate->ThanksWindow));
}

TEST(RateTest, AStarTappedDuringTheWaitChangesTheValueButNotTheStars) {
    RateWorld w;
    w.rate->OnClick_Star(3);
    w.Frames(2);
    // The first tap has started the wait, and this one only replaces the value that is read when
    // it ends: 0 is reported while four stars stay drawn. It starts no second wait, so there is
    // one report and one page.
    w.rate->OnClick_Star(0);
    EXPECT_EQ(w.StarsDrawn(), "****.");
    EXPECT_TRUE(w.On(w.rate->SmallWindow)) << "no feedback page either";
    w.Frames(70);
    EXPECT_EQ(w.Reported(), std::vector<int>{0});
    EXPECT_EQ(w.engine->device().openedUrls().size(), 1u);
}

TEST(RateTest, DuringTheFiveStarQuestAHighRatingClosesTheWindowAndStoresNothing) {
    for (int star : {3, 4}) {
        SCOPED_TRACE(star);
        RateWorld w(TaskType::Click_RateFive);
        ASSERT_EQ(game::TaskManager::Instance()->GetCurrentTaskType(), TaskType::Click_RateFive);
        w.rate->OnClick_Star(star);
        // About 0.42 s here and 0.58 s after ten more frames, on either side of the half second.
        // The 60 frames that follow pass the one-second mark, where an ordinary high rating would
        // be reported.
        w.Frames(25);
        EXPECT_TRUE(w.root) << "open for half a second";
        w.Frames(10);
        EXPECT_FALSE(w.root);
        w.Frames(60);
        EXPECT_EQ(w.Rated(), 0);
        EXPECT_TRUE(w.Reported().empty());
        EXPECT_TRUE(w.engine->device().openedUrls().empty());
    }
}

TEST(RateTest, ClosingTheFeedbackPageWithoutSendingLeavesThePlayerUnrated) {
    RateWorld w;
    w.rate->OnClick_Star(1);
    // Counted after the star tap, so that the difference belongs to the close button alone.
    const auto clicks = w.engine->audio().played().size();
    w.rate->OnClick_Destroy();
    EXPECT_EQ(w.engine->audio().played().size(), clicks + 1) << "the close button clicks";
    w.Frames(1);
    EXPECT_FALSE(w.root);
    EXPECT_EQ(w.Rated(), 0);
    EXPECT_TRUE(w.Reported().empty());
}

TEST(RateTest, AStorePageThatIsMissingOrNotAWebAddressIsNotOpenedAndTheRatingStillCounts) {
    for (const char* page : {"", "file:///etc/passwd"}) {
        SCOPED_TRACE(page);
        RateWorld w;
        // The record is replaced when the scene is already up and the new page still counts, so
        // the window reads it no earlier than the tap.
        w.engine->resources().Put(game::StoreSettings::RecordName, {{"StorePage", page}});
        w.rate->OnClick_Star(4);
        w.Frames(70);
        EXPECT_TRUE(w.engine->device().openedUrls().empty());
        EXPECT_EQ(w.Reported(), std::vector<int>{4});
        EXPECT_EQ(w.Rated(), 1);
    }
}

TEST(RateTest, ThePackagedStorePageIsASecureWebAddress) {
    engine::EngineOptions o;
    o.resourceDirs = {PR_PACKAGED_RESOURCES};
    engine::Engine e(std::move(o));
    const auto s = game::StoreSettings::Load(e);
    // A search with rfind from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_TRUE(s.StorePage.rfind("https://", 0) == 0) << s.StorePage;
    EXPECT_FALSE(s.FeedbackAddress.empty());
}
