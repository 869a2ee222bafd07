/*
 * Checks the dummy services, the parameter map and the placement names directly, with no engine.
 * The dummies call back from inside the request itself, so the tests subscribe before they ask and
 * can compare results on the very next line. The map and the names are checked for order, refusal
 * of duplicates and text that survives a round trip.
 */
#include "contracts/Dummies.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace contracts;

TEST(AdsDummyTest, InitializeCallsBackBeforeReturningAndBlocksAnswerAtOnce) {
    engine::LogCapture log;
    engine::Log::SetEnabled(true);
    AdsDummy ads;
    std::vector<std::string> order;
    ads.Initialize(PlacementType::test, [&] { order.push_back("init"); }, false);
    order.push_back("returned");
    ASSERT_EQ(order, (std::vector<std::string>{"init", "returned"}));
    ASSERT_TRUE(ads.GetBanner() && ads.GetRewarded() && ads.GetCurrentInterstitial());
    // The getter returns a predicate, and the second pair of brackets runs it.
    EXPECT_TRUE(ads.GetCurrentInterstitial()->GetIsInterstitialCanLaunch()());

    order.clear();
    auto inter = ads.GetCurrentInterstitial();
    inter->SetInterstitialLaunched([&] { order.push_back("launched"); });
    inter->ShowInterstitial("start", [&] { order.push_back("end"); }, [&] { order.push_back("fail"); }, false);
    // The exact list also proves that the failure callback stayed silent.
    EXPECT_EQ(order, (std::vector<std::string>{"launched", "end"}));

    int rewards = 0, loads = 0;
    ads.GetRewarded()->ShowReward("Advice", [&] { ++rewards; }, nullptr);
    ads.GetBanner()->SubscribeOnBannerLoad([&] { ++loads; });
    ads.GetBanner()->RequestBanner();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(ads.GetBanner()->GetBannerHeight(), 0);
    EXPECT_FALSE(ads.GetAdsEnabled());
    EXPECT_GE(log.Count("[IAds] You are using Dummy class now"), 4u);
}

TEST(StandByServicesTest, RaiseTheirCompletionFromInsideInitialize) {
    engine::LogCapture log;
    AnalyticsDummy analytics;
    RemoteDummy remote;
    int inits = 0, fetches = 0;
    analytics.SubscribeOnInitialize([&] { ++inits; });
    remote.SubscribeOnFetch([&] { ++fetches; });
    auto t = remote.Initialize();
    analytics.Initialize();
    // Done without a frame or a dispatcher having run.
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(remote.GetPlacementType(), PlacementType::default_);
    EXPECT_EQ(remote.GetPrivacyText(), "");
    EXPECT_TRUE(remote.ShouldEnableFeatureTest() && remote.ShouldEnableFeatureTest2());
    EXPECT_FALSE(analytics.ShouldSendSessionStart());
    analytics.Send("x", ParamMap{{"a", 1}});
    EXPECT_TRUE(log.Contains("[IAnalytics] You are using Dummy class now"));
}

TEST(ParamMapTest, KeepsInsertionOrderRefusesDuplicatesAndGivesTextForms) {
    ParamMap m;
    m.Add("b", std::string("test"));
    m.Add("a", int64_t{3});
    m.Add("flag", true);
    m.Add("group", EnumValue{"PlacementType", "control", 1});
    // Add throws on a key already present, whereas TryAdd reports it with false; the key list
    // below shows that neither adds a second entry.
    EXPECT_THROW(m.Add("a", 1), std::invalid_argument);
    EXPECT_FALSE(m.TryAdd("b", 2));
    std::vector<std::string> keys, texts;
    for (auto& [k, v] : m) {
        keys.push_back(k);
        texts.push_back(TextForm(v));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "flag", "group"}));
    // A flag gives True with a capital, and an enum value gives its name, not its type or number.
    EXPECT_EQ(texts, (std::vector<std::string>{"test", "3", "True", "control"}));
    EXPECT_EQ(TextForm(0.25), "0.25");
    EXPECT_TRUE(IsNull(Null{}));
}

TEST(PlacementTypeTest, NamesRoundTripAndDefaultKeepsItsText) {
    // Walks the values 0 to 5; a value without a name, or two that share one, would break the
    // round trip.
    for (int i = 0; i <= 5; ++i) {
        auto p = static_cast<PlacementType>(i);
        EXPECT_EQ(ParsePlacementType(ToString(p)), p);
    }
    EXPECT_EQ(ToString(PlacementType::default_), "default");
    // The capital letter is enough to make parsing give no value.
    EXPECT_FALSE(ParsePlacementType("Control"));
}
