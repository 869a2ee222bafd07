/*
 * Builds a play screen in code and drives it frame by frame. PortalWorld owns the engine through
 * its QuestWorld and registers BuildPortalScreen as the scene "Game", so each load of that scene
 * creates the objects afresh, hands them to game::Game and leaves pointers to them in
 * PortalWidgets. A test constructs the world, changes the store or the clock if it needs to, calls
 * Open(), and only then uses G() or the widgets. Videos asked for on the way wait in HeldRewarded
 * until the test calls Earn().
 */
#pragma once
// A play screen of small widgets on a store a test may carry from one run to the next,
// with a quest manager (or none) and an advertising service whose videos the test ends.
#include "support/game/quest_world.h"

#include "portal/ChooseManager.h"
#include "portal/DragDetector.h"
#include "portal/Game.h"
#include "portal/StoredDateTime.h"
#include "quests/Task_ClickEvent.h"

#include "engine/store/MemoryPrefs.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// Reports a video as loaded at any time but plays none: ShowReward notes the placement and keeps
// the reward callback, and nothing more happens until Earn(). placements keeps the whole history,
// while rewards holds only the videos not yet ended.
class HeldRewarded : public contracts::IRewarded {
public:
    std::vector<std::string> placements;
    std::vector<contracts::Callback> rewards;
    void RequestRewardedVideo() override {}
    bool RewardIsLoaded() override { return true; }
    // The last callback is dropped, so code that waits for it gets no call from here.
    void ShowReward(const std::string& info, contracts::Callback reward, contracts::Callback) override {
        placements.push_back(info);
        rewards.push_back(std::move(reward));
    }
    // The player watched the last video to the end.
    void Earn() {
        // At least one video must be waiting, since back() on an empty list is undefined. The
        // callback is taken off the list before it runs, so a reward that asks for another video
        // adds a new entry that stays. An empty callback is skipped.
        auto r = rewards.back();
        rewards.pop_back();
        if (r) r();
    }
};

// An interstitial that is never loaded. Showing one notes the screen and calls onFail before
// returning, so the game goes straight on along its no-ad path with no frame in between. The
// setters discard their values, so the getters go on returning empty ones.
class PassingInterstitial : public contracts::IInterstitialBase {
public:
    std::vector<std::string> shownFor;
    bool InterstitialIsLoaded() override { return false; }
    void RequestInterstitial(bool) override {}
    void ShowInterstitial(const std::string& screen, contracts::Callback, contracts::Callback onFail, bool) override {
        shownFor.push_back(screen);
        if (onFail) onFail();
    }
    void SetEnabled(bool) override {}
    contracts::InterstitialLaunchCondition GetIsInterstitialCanLaunch() const override { return {}; }
    void SetIsInterstitialCanLaunch(contracts::InterstitialLaunchCondition) override {}
    contracts::Callback GetInterstitialLaunched() const override { return {}; }
    void SetInterstitialLaunched(contracts::Callback) override {}
};

class ScreenAdsService : public RecordingAds {
public:
    ScreenAdsService() : RecordingAds(std::make_shared<Journal>()) {}
    // The getters return these same objects, so a test reads through the public pointers exactly
    // what the game asked for.
    std::shared_ptr<HeldRewarded> rewarded = std::make_shared<HeldRewarded>();
    std::shared_ptr<PassingInterstitial> interstitial = std::make_shared<PassingInterstitial>();
    std::shared_ptr<contracts::IRewarded> GetRewarded() override { return rewarded; }
    std::shared_ptr<contracts::IInterstitialBase> GetCurrentInterstitial() override { return interstitial; }
};

// A store in which every offered quest before `current` is solved.
inline std::unique_ptr<engine::IPrefs> StoreWithCurrentForPortal(game::TaskType current = game::TaskType::Click_Elephant) {
    // With an order of A, B, C and C as current, the store gets a 1 for A and for B. If current
    // comes first the store stays empty; if it is not in the order at all, every quest is marked
    // solved.
    auto prefs = std::make_unique<engine::MemoryPrefs>();
    for (auto t : OfferedOrder()) {
        if (t == current) break;
        // The key ends in the number of the enum value, not in the quest's place in the order.
        prefs->SetInt(game::TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(t)), 1);
    }
    return prefs;
}

// The widgets a play screen is given, kept for the test to look at.
struct PortalWidgets {
    // Plain pointers to objects the engine owns. They belong to the latest load of the screen, so
    // fetch them again after a reload and do not keep copies.
    engine::GameObject *bar = nullptr, *openPoint = nullptr, *maskUp = nullptr, *maskDown = nullptr;
    engine::GameObject *adsWindow = nullptr, *adsWindow2 = nullptr, *loading = nullptr;
    std::vector<engine::GameObject*> up, down;
    std::vector<engine::Image*> fingers, gauges, categories;
    engine::Image *badge = nullptr, *battery = nullptr, *barImg = nullptr;
    engine::Text *energy = nullptr, *clock = nullptr;
    game::DragDetector* drag = nullptr;
};

inline constexpr int kFingers = 4;  // the last one is the random finger

// Upper objects 0..3 are the fingers' own, 4..9 belong to two categories.
inline void BuildPortalScreen(engine::Engine& e, PortalWidgets& w) {
    // Cleared first because the lists below are appended to: a second load would otherwise leave
    // 20 entries in up, the first ten from the earlier screen.
    w = PortalWidgets{};
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& sound = e.CreateObject("Sound");
    sound.AddComponent<game::SoundManager>().Audio = sound.AddComponent<engine::AudioSource>();
    auto& root = e.CreateObject("Game", &canvas);
    auto& g = root.AddComponent<game::Game>();
    // A null parent means the Game object itself. Each node gets a RectTransform at once, so it
    // can be placed straight away.
    auto node = [&](const std::string& name, engine::GameObject* parent) -> engine::GameObject& {
        auto& o = e.CreateObject(name, parent ? parent : &root);
        engine::EnsureRectTransform(o);
        return o;
    };
    w.bar = &node("LeftBar", nullptr);
    // 576 canvas points for 3 units makes one unit 192 points.
    engine::EnsureRectTransform(*w.bar).anchoredPosition = {-576, 0};  // 3 units left
    w.openPoint = &node("OpenPoint", nullptr);
    w.barImg = &node("Handle", w.bar).AddComponent<engine::Image>();
    w.maskUp = &node("MaskUP", nullptr);
    w.maskDown = &node("MaskDOWN", nullptr);
    // Of the two masks only the upper one is active when the screen opens.
    w.maskDown->SetActive(false);
    for (int i = 0; i < 10; ++i) {
        auto& o = node("Up" + std::to_string(i), w.maskUp);
        // Each upper object starts hidden at y = -2. Its entry in yUpPos differs by index, 1.5 for
        // object 0, 1.9 for object 4 and 2.4 for object 9, so a height tells a test which object
        // it belongs to. ObjectsUp and yUpPos must grow together, as entry i of one goes with
        // entry i of the other.
        game::Game::SetUnitPosition(o, {0, -2, 0});
        auto& d = o.AddComponent<game::Task_ClickEvent>();
        d.TaskType = game::TaskType::Click_Elephant;
        d.progressI = 0;
        o.SetActive(false);
        w.up.push_back(&o);
        g.ObjectsUp.push_back(o);
        g.yUpPos.push_back(1.5f + 0.1f * i);
    }
    for (int i = 0; i < 3; ++i) {
        auto& o = node("Down" + std::to_string(i), w.maskDown);
        // The mirror of the upper set: these start at y = 2, and all three share the height -1.5.
        game::Game::SetUnitPosition(o, {0, 2, 0});
        o.AddComponent<game::Task_ClickEvent>().TaskType = game::TaskType::Click_Money;
        o.SetActive(false);
        w.down.push_back(&o);
        g.ObjectsDown.push_back(o);
        g.yDownPos.push_back(-1.5f);
    }
    for (int i = 0; i < kFingers; ++i) {
        auto& button = node("Finger" + std::to_string(i), w.bar);
        w.fingers.push_back(&button.AddComponent<engine::Image>());
        // The images, sprites and gauges are filled in the same pass, so index i means the same
        // finger in each list. The sprite names carry the index too, which lets a test see from a
        // name both the finger and its state.
        g.FingerButtonImg.push_back(*w.fingers.back());
        g.FingerButtonSprites.push_back({"closed" + std::to_string(i), "active" + std::to_string(i),
                                         "inactive" + std::to_string(i)});
        auto& container = node("GaugeBox", &button);
        w.gauges.push_back(&node("Gauge", &container).AddComponent<engine::Image>());
        w.gauges.back()->fillAmount = 0;
        g.FingerButtonProgress.push_back(*w.gauges.back());
    }
    w.badge = &node("ADSRandom", w.bar).AddComponent<engine::Image>();
    for (int c = 0; c < 2; ++c) {
        w.categories.push_back(&node("Category" + std::to_string(c), w.bar).AddComponent<engine::Image>());
        game::CategoryInfo info;
        info.BtnImage = *w.categories.back();
        info.BtnSprite_default = "cat";
        info.BtnSprite_selected = "cat-on";
        // These are indexes into ObjectsUp, starting right after the kFingers objects. Changing
        // kFingers or the ten upper objects means changing these lists as well.
        info.objsI = c == 0 ? std::vector<int32_t>{4, 5, 6} : std::vector<int32_t>{7, 8, 9};
        g.CategoryInfo.push_back(info);
    }
    w.adsWindow = &node("ADSWindow", nullptr);
    // Both windows start hidden, so a test can take activeSelf() as the sign that the game opened
    // one.
    w.adsWindow->SetActive(false);
    w.adsWindow2 = &node("ADSWindow2", nullptr);
    w.adsWindow2->SetActive(false);
    w.energy = &node("EnergyTxt", nullptr).AddComponent<engine::Text>();
    w.clock = &node("Timer", nullptr).AddComponent<engine::Text>();
    w.battery = &node("Battery", nullptr).AddComponent<engine::Image>();
    // The swipe surface, wired as the scene wires the bar, but kept still (canvas y 510..1410)
    // so a test's strokes land on it wherever the bar has slid.
    auto& dragObj = node("Drag", nullptr);
    engine::EnsureRectTransform(dragObj).SetRect(0, 510, 1080, 900);
    dragObj.AddComponent<engine::Image>();
    w.drag = &dragObj.AddComponent<game::DragDetector>();
    // The handlers below outlive this function, so they capture pointers to components of the
    // scene and none of the local references.
    game::Game* gp = &g;
    w.drag->Event = [gp] { gp->OnClick_LeftBar(true); };
    game::DragDetector* dp = w.drag;
    auto& swipe = dragObj.AddComponent<engine::EventTrigger>();
    swipe.AddListener(engine::EventTriggerType::BeginDrag, "MouseDragBegin", [dp](auto& e) { dp->MouseDragBegin(e); });
    swipe.AddListener(engine::EventTriggerType::EndDrag, "MouseDragEnd", [dp](auto& e) { dp->MouseDragEnd(e); });

    // The remaining references are set before the builder returns, and so before Open() runs the
    // first frames.
    g.LeftBar = *w.bar;
    g.PointOpenLeftBar = *w.openPoint;
    g.barImg = *w.barImg;
    g.barSprtOpen = "bar-open";
    g.barSprtClosed = "bar-closed";
    g.MaskUP = *w.maskUp;
    g.MaskDOWN = *w.maskDown;
    g.ADSRandom = *w.badge;
    g.ADSWindow = *w.adsWindow;
    g.ADSWindow2 = *w.adsWindow2;
    g.EnergyTxt = *w.energy;
    g.timer = *w.clock;
    g.BatteryProgress = *w.battery;
    // Called by the game when it wants the window, so w.loading stays null until then. w is
    // captured by reference and must remain in place as long as the screen can call this.
    g.LoadingWindow = [&w](engine::GameObject& parent) {
        w.loading = &parent.GetEngine().CreateObject("Loading", &parent);
    };
}

// A run of the game on one store: a quest manager from the first scene, then the play screen.
struct PortalWorld {
    std::shared_ptr<ScreenAdsService> ads = std::make_shared<ScreenAdsService>();
    std::unique_ptr<QuestWorld> quests;
    PortalWidgets w;

    explicit PortalWorld(std::unique_ptr<engine::IPrefs> prefs = nullptr, bool withManager = true,
                         std::optional<engine::Clock::WallPoint> now = std::nullopt) {
        // The clock, the advertising service and the scenes are all set up before the quest
        // manager starts, so it never runs on a half-prepared engine.
        quests = std::make_unique<QuestWorld>(std::move(prefs));
        if (now) E().clock().SetWall(*now);
        E().container().BindInstance<contracts::IAdsService>(ads);
        // The builder captures this, so a PortalWorld has to stay where it was constructed; moving
        // one would leave the scene writing to the old widgets.
        E().RegisterScene("Game", [this](engine::Engine& e) { BuildPortalScreen(e, w); });
        // The other two scenes hold a single object, enough for the game to switch to them by
        // name.
        E().RegisterScene("StartScreen", [](engine::Engine& e) { e.CreateObject("Start"); });
        E().RegisterScene("ChooseScreen", [](engine::Engine& e) { e.CreateObject("Choose"); });
        if (withManager) quests->Start();
    }
    engine::Engine& E() { return *quests->engine; }
    engine::IPrefs& Prefs() { return E().prefs(); }
    // Opens the play screen and runs its start and the recharge clock's first tick.
    game::Game& Open() {
        E().LoadSceneNow("Game");
        Frames(2);
        return G();
    }
    // Valid only while a play screen is loaded, as the instance pointer is followed without a
    // check.
    game::Game& G() { return *game::Game::instance; }
    void Frames(int n) { quests->Frames(n); }
    // Counts 60 frames to the second and rounds to the nearest frame: 1.5 s gives 90, and 0.33 s
    // gives 19.8, so 20.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // A press held on a portal for `hold` seconds, then released and left to sink.
    void OpenUp(double hold = 0.5) {
        // With the default hold this runs 30 frames pressed and 90 released, two seconds of game
        // time in all.
        G().OnClick_UpPortal_DOWN();
        Seconds(hold);
        G().OnClick_UpPortal_UP();
        Seconds(1.5);
    }
    void OpenDown(double hold = 0.5) {
        G().OnClick_DownPortal_DOWN();
        Seconds(hold);
        G().OnClick_DownPortal_UP();
        Seconds(1.5);
    }
};

}  // namespace gametest
