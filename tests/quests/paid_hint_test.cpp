// The hint and the skip bought end to end: panel, ad bridge, advertising service and the
// primary network's stand-in with its advert overlay and countdown.
#include "quests/PanelWorld.h"

#include "ads/AdsLogger.h"
#include "ads/AdsService.h"
#include "ads/location/RegionLookupSettings.h"

#include "engine/core/Resources.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/ui/UiQuery.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

// Presses and releases at the centre of the visible object bound to `operation`.
bool Tap(PanelWorld& w, const std::string& operation) {
    // The walk is depth first and tests an object before its children. An inactive object ends its
    // branch at once, so nothing beneath it can be pressed even if it is bound to the operation.
    // It is a std::function because a plain lambda could not call itself by name.
    std::function<engine::GameObject*(engine::GameObject&)> walk = [&](engine::GameObject& o) -> engine::GameObject* {
        if (!o.activeInHierarchy()) return nullptr;
        for (auto& op : engine::OperationsOf(o))
            if (op == operation && engine::IsInteractable(o)) return &o;
        for (auto& child : o.children())
            if (auto* found = walk(*child)) return found;
        return nullptr;
    };
    for (auto* root : w.engine->Roots())
        if (auto* obj = walk(*root)) {
            // A match without a screen rectangle fails the tap outright; the search does not go on
            // to another object.
            auto rect = engine::ScreenRect(*obj);
            if (!rect) return false;
            w.engine->input().PointerDown(rect->Center());
            w.engine->input().PointerUp(rect->Center());
            w.Frames(2);
            return true;
        }
    return false;
}

}  // namespace

TEST(PaidHintTest, AHintAndASkipAreBoughtWithStandInAdvertsAndTheSkipLeadsToTheNextQuest) {
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    MakeCurrent(*prefs, game::TaskType::Click_Unicorn);
    std::shared_ptr<ads::AdsService> service;
    // The callback hands the service out through the outer pointer, which the test needs for
    // Initialize. It also reads w.analytics while w is still being constructed, so PanelWorld must
    // set that member before calling it.
    PanelWorld w(std::move(prefs), "Game", [&](engine::Engine& e) {
        // A countdown of 1 second is 60 frames at 60 Hz. The 2 + 70 frames run below before the
        // first close, and the 72 of the last try, therefore outlast it by 12.
        e.resources().Put("Ad Network Settings",
                          {{"Primary", {{"LoadDelaySeconds", 0}, {"FillRate", 1.0}, {"RewardedCountdownSeconds", 1}}},
                           {"PixelsPerDp", 3}});
        e.resources().Put(ads::RegionLookupSettings::RecordName, {{"PageAddress", ""}});
        service = std::make_shared<ads::AdsService>(e, w.analytics, std::make_shared<ads::AdsLogger>());
        return service;
    });
    int ready = 0;
    service->Initialize(contracts::PlacementType::default_, [&] { ++ready; }, false);
    w.Frames(10);
    ASSERT_EQ(ready, 1);
    ASSERT_EQ(w.Manager().GetCurrentTaskType(), game::TaskType::Click_Unicorn);

    w.panel->OpenInfoWindow();
    w.panel->OnClick_Advice();
    // Argument 1 buys the hint and 2 buys the skip.
    w.panel->onClick_ShowADS(1);
    w.Frames(2);
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, true, false, false})) << "the video is still on";
    w.Frames(70);  // the countdown ends and the reward is earned
    ASSERT_TRUE(Tap(w, "CloseAd"));
    w.Frames(3);
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(w.Manager().GetAdviceIsOpen());

    w.panel->OnClick_Skip();
    w.panel->onClick_ShowADS(2);
    w.Frames(2);
    // Two frames into the countdown the advert can already be closed, but the buttons must then
    // read as they did after the hint: a skip not paid for changes nothing.
    ASSERT_TRUE(Tap(w, "CloseAd")) << "closed before the countdown: no reward";
    w.Frames(3);
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{true, false, true, false}));

    w.panel->onClick_ShowADS(2);
    w.Frames(72);
    ASSERT_TRUE(Tap(w, "CloseAd"));
    w.Frames(3);
    EXPECT_EQ(w.Buttons(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(w.panel->Advice->text, "text:AnswerClick_Unicorn");
    w.panel->OnClick_NextSkip();
    EXPECT_NE(w.Manager().GetCurrentTaskType(), game::TaskType::Click_Unicorn);
    // The skip advert ran twice, yet one event is logged, since the first showing earned no
    // reward.
    EXPECT_EQ(w.analytics->Named("quest_skip").size(), 1u);
}
