/*
 * Drives the gift window from asset load to button press inside a real engine, with analytics
 * replaced by a recorder. GiftWorld builds the chain: the logic gets the factory, the factory gets
 * the provider, and the provider gets the engine's asset loader, whose reference counts the tests
 * read. A load finishes during a frame, so a test starts one, runs Frames(1) and then looks at the
 * result. The container test takes the same services from the engine instead.
 */
#include "entry_gift/AssetProvider.h"
#include "entry_gift/EntryGiftFactory.h"
#include "entry_gift/EntryGiftLogic.h"
#include "entry_gift/GiftWindowView.h"
#include "entry_gift/UITemplate.h"
#include "support/game/fakes.h"

#include "bootstrap/ServicesRegistration.h"

#include "engine/core/AssetLoader.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace entry_gift;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kAddress = EntryGiftFactory::WindowAddress;

struct Picture {
    int id;
};

// The gift window template, counting how often the loader makes it.
struct GiftWorld {
    GiftWorld() {
        // Registered as a builder, so loading Start again makes a new Canvas; the test that leaves
        // the screen relies on that.
        engine.RegisterScene("Start", [](engine::Engine& e) { e.CreateObject("Canvas").AddComponent<engine::Canvas>(); });
        engine.LoadSceneNow("Start");
        // Runs when the loader makes the asset, not when a window is created: made can stay at 1
        // while two windows come from one template.
        engine.assets().Register<UITemplate>(kAddress, [this] {
            ++made;
            // The count has gone up before the throw, so a failed load is counted too.
            if (failLoad) throw engine::AssetError("the window asset is damaged");
            return std::make_shared<UITemplate>(UITemplate{[](engine::Engine& e, engine::GameObject* parent) -> engine::GameObject& {
                auto& root = e.CreateObject("GiftWindow", parent);
                auto& view = root.AddComponent<GiftWindowView>();
                view.CloseButton = &e.CreateObject("Get", &root).AddComponent<engine::Button>();
                return root;
            }});
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Looks the window up afresh on each call, because a scene load or a taken gift destroys it.
    // Null also means that there is no Canvas.
    engine::GameObject* Window() {
        auto* canvas = engine.Find("Canvas");
        return canvas ? canvas->Child("GiftWindow") : nullptr;
    }

    // Member order matters: the provider, factory and logic are built from the members above them,
    // so the engine must come first and is destroyed last.
    engine::Engine engine;
    int made = 0;
    bool failLoad = false;
    std::shared_ptr<AssetProvider> provider = std::make_shared<AssetProvider>(engine.assets());
    std::shared_ptr<EntryGiftFactory> factory = std::make_shared<EntryGiftFactory>(provider, engine);
    std::shared_ptr<gametest::RecordingAnalytics> analytics = std::make_shared<gametest::RecordingAnalytics>();
    EntryGiftLogic logic{factory, analytics, engine};
};

}  // namespace

TEST(AssetProvider, CachesACompletedLoadAndReleasesTheAddressAsAWhole) {
    GiftWorld world;
    auto first = world.provider->Load<UITemplate>(kAddress);
    world.Frames(1);
    ASSERT_TRUE(first.IsDone());
    auto second = world.provider->Load<UITemplate>(kAddress);
    ASSERT_TRUE(second.IsDone());  // from the cache, without a new load
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(world.made, 1);
    EXPECT_EQ(world.engine.assets().RefCount(kAddress), 1);

    // A wrong type is answered with a finished task holding null, not with a fault, so a caller
    // has to check the result.
    auto other = world.provider->Load<Picture>(kAddress);  // cached, but not a Picture
    ASSERT_TRUE(other.IsDone());
    EXPECT_EQ(other.Result(), nullptr);

    // One Release drops the address for everyone, although several Loads were answered from it.
    world.provider->Release(kAddress);
    EXPECT_EQ(world.engine.assets().RefCount(kAddress), 0);
    EXPECT_FALSE(world.provider->IsCached(kAddress));
    auto again = world.provider->Load<UITemplate>(kAddress);
    world.Frames(1);
    EXPECT_EQ(world.made, 2);  // a new platform load after the release

    world.provider->Release("never loaded");  // nothing happens
    // The 1 belongs to the load held in again; releasing an unknown address took nothing from it.
    EXPECT_EQ(world.engine.assets().RefCount(kAddress), 1);
}

TEST(AssetProvider, LoadsStartedTogetherAreAllRecordedAndAllReleased) {
    GiftWorld world;
    auto a = world.provider->Load<UITemplate>(kAddress);
    // The first load has not finished, so the cache cannot answer yet and b takes a handle of its
    // own.
    auto b = world.provider->Load<UITemplate>(kAddress);
    EXPECT_EQ(world.provider->HandleCount(kAddress), 2u);
    world.Frames(1);
    EXPECT_EQ(world.engine.assets().RefCount(kAddress), 2);
    world.provider->Release(kAddress);
    EXPECT_EQ(world.engine.assets().RefCount(kAddress), 0);

    // Released while still loading: the load lets go when it completes.
    auto c = world.provider->Load<UITemplate>(kAddress);
    world.provider->Release(kAddress);
    world.Frames(1);
    // The waiting caller still sees its task finish, though the asset is neither cached nor held
    // any more.
    EXPECT_TRUE(c.IsDone());
    EXPECT_EQ(world.engine.assets().RefCount(kAddress), 0);
    EXPECT_FALSE(world.provider->IsCached(kAddress));
}

TEST(AssetProvider, AFailedLoadFailsTheTaskAndStaysRecordedUntilReleased) {
    GiftWorld world;
    world.failLoad = true;
    auto load = world.provider->Load<UITemplate>(kAddress);
    world.Frames(1);
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), engine::AssetError);
    // A failed handle counts until Release, while IsCached is true just for loads that succeeded.
    EXPECT_EQ(world.provider->HandleCount(kAddress), 1u);
    EXPECT_FALSE(world.provider->IsCached(kAddress));
    world.provider->Release(kAddress);
    EXPECT_EQ(world.provider->HandleCount(kAddress), 0u);
}

TEST(EntryGift, AFreshInstallShowsTheWindowAndThePressTakesTheGiftOnce) {
    GiftWorld world;
    auto prepared = world.logic.Prepare();
    world.Frames(1);
    ASSERT_TRUE(prepared.IsDone());
    ASSERT_FALSE(prepared.IsFaulted());
    ASSERT_NE(world.Window(), nullptr);  // under the scene's Canvas
    EXPECT_FALSE(world.Window()->activeSelf());  // waits hidden

    int exits = 0;
    world.logic.Enter([&] { ++exits; });
    EXPECT_TRUE(world.Window()->activeInHierarchy());
    EXPECT_EQ(exits, 0);

    auto* button = world.Window()->Child("Get")->GetComponent<engine::Button>();
    // The click does its work at once, with no frame between: the flag is stored, the exit
    // callback runs, one event is sent and the asset is released. The window's destruction is
    // checked a frame later.
    button->Click();
    EXPECT_EQ(world.engine.prefs().GetInt(EntryGiftLogic::AchievedKey), 1);
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(world.analytics->Named("btn_accept_gift").size(), 1u);
    EXPECT_FALSE(world.analytics->Named("btn_accept_gift")[0].withoutBaseParameters);
    EXPECT_TRUE(world.analytics->Named("btn_accept_gift")[0].parameters.empty());
    EXPECT_EQ(world.engine.assets().RefCount(kAddress), 0);  // released
    world.Frames(1);
    EXPECT_EQ(world.Window(), nullptr);  // destroyed

    // Taken: the next start makes no window and goes straight on.
    auto next = world.logic.Prepare();
    world.Frames(1);
    EXPECT_TRUE(next.IsDone());
    // The asset was released above, so a load would have raised made to 2; staying at 1 shows that
    // Prepare loaded nothing.
    EXPECT_EQ(world.made, 1);
    world.logic.Enter([&] { ++exits; });
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(world.analytics->Named("btn_accept_gift").size(), 1u);
}

TEST(EntryGift, OnlyExactlyOneCountsAsTaken) {
    // The values lie on both sides of 1, so a test for "not zero" or "at least 1" in IsAchieved
    // would fail here.
    for (int stored : {0, 2, -1}) {
        SCOPED_TRACE(stored);
        GiftWorld world;
        world.engine.prefs().SetInt(EntryGiftLogic::AchievedKey, stored);
        EXPECT_FALSE(world.logic.IsAchieved());
        auto prepared = world.logic.Prepare();
        world.Frames(1);
        EXPECT_NE(world.Window(), nullptr);
    }
}

TEST(EntryGift, AWindowAssetThatCannotLoadFailsPrepare) {
    GiftWorld world;
    world.failLoad = true;
    auto prepared = world.logic.Prepare();
    world.Frames(1);
    ASSERT_TRUE(prepared.IsFaulted());
    EXPECT_THROW(prepared.Result(), engine::AssetError);
    EXPECT_EQ(world.Window(), nullptr);
}

TEST(EntryGift, LeavingTheScreenUntakenPreparesAFreshWindowUnderTheNewCanvas) {
    GiftWorld world;
    auto first = world.logic.Prepare();
    world.Frames(1);
    auto* old = world.Window();
    ASSERT_NE(old, nullptr);
    // The scene is replaced in the next frame. After that old must not be read, so the test asks
    // Window() again.
    world.engine.LoadSceneAsync("Start");
    world.Frames(1);
    EXPECT_EQ(world.Window(), nullptr);  // gone with the scene
    auto second = world.logic.Prepare();
    world.Frames(1);
    ASSERT_TRUE(second.IsDone());
    ASSERT_FALSE(second.IsFaulted());
    ASSERT_NE(world.Window(), nullptr);
    EXPECT_EQ(world.made, 1);  // the asset stayed loaded, so no second platform load
}

TEST(EntryGift, TheBoundServicesAreBuiltOnFirstUseWellAfterRegistration) {
    engine::EngineOptions o;
    o.editor = true;
    engine::Engine engine(std::move(o));
    game::InstallServices(engine);  // the registration object is gone when this returns
    auto logic = engine.container().Resolve<IEntryGiftLogic>();
    auto factory = engine.container().Resolve<IEntryGiftFactory>();
    auto provider = engine.container().Resolve<IAssetProvider>();
    EXPECT_NE(dynamic_cast<EntryGiftLogic*>(logic.get()), nullptr);
    EXPECT_NE(dynamic_cast<EntryGiftFactory*>(factory.get()), nullptr);
    EXPECT_NE(dynamic_cast<AssetProvider*>(provider.get()), nullptr);
    EXPECT_EQ(logic, engine.container().Resolve<IEntryGiftLogic>());  // one for the whole process
    // Set after the logic was resolved, so Prepare sees it just by reading the store when called.
    // With the gift taken it finishes without a frame.
    engine.prefs().SetInt(EntryGiftLogic::AchievedKey, 1);
    auto prepared = logic->Prepare();  // reads the store through the engine it was given
    EXPECT_TRUE(prepared.IsDone());
}
