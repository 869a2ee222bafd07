#pragma once
// What the advertising tests share: a recording analytics fake, an engine on a virtual
// clock with the ad networks' behaviour set by the test, a temporary data directory, a
// loopback web server, and a readable form of sent events.
#include "contracts/IAnalytics.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/SqlitePrefs.h"
#include "engine/ui/UiQuery.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

// Every event as it was sent, in order.
class RecordingAnalytics : public contracts::IAnalytics {
public:
    struct Sent {
        std::string name;
        contracts::ParamMap parameters;
        bool withoutBaseParameters = false;
    };

    void Initialize() override { _onInit.Raise(); }
    void Send(const std::string& s, const contracts::ParamMap& parameters,
              bool withoutBaseParameters = false) override {
        sent.push_back({s, parameters, withoutBaseParameters});
    }
    void Send(const std::string& s, bool withoutBaseParameters = false) override { Send(s, {}, withoutBaseParameters); }
    bool ShouldSendSessionStart() override { return false; }
    bool GetIsFirstLaunch() override { return false; }
    void SetIsFirstLaunch(bool) override {}
    engine::SubscriptionId SubscribeOnInitialize(std::function<void()> cb) override {
        return _onInit.Subscribe(std::move(cb));
    }
    void UnsubscribeOnInitialize(engine::SubscriptionId id) override { _onInit.Unsubscribe(id); }

    // "name{key=value, ...}" per event; values in their text form, floats as sent.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto& e : sent) out.push_back(Line(e));
        return out;
    }
    static std::string Line(const Sent& e) {
        std::string s = e.name + "{";
        bool first = true;
        for (auto& [k, v] : e.parameters) {
            if (!first) s += ", ";
            first = false;
            s += k + "=" + contracts::TextForm(v);
        }
        return s + "}";
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : sent) out.push_back(e.name);
        return out;
    }
    const Sent* Last(const std::string& name) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    void Clear() { sent.clear(); }

    std::vector<Sent> sent;

private:
    engine::Event<> _onInit;
};

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-ads") {}
};

// A fixed local start time, so stored date-times are predictable.
inline engine::Clock::WallPoint TestNow() { return *engine::Clock::ParseIso8601("2026-12-18T14:05:09"); }

struct WorldOptions {
    std::optional<std::filesystem::path> dataDir;  // a SQLite store there; in memory when absent
    bool editor = false;
    engine::Clock::WallPoint now = TestNow();
    std::vector<std::filesystem::path> resourceDirs = {PR_PACKAGED_RESOURCES};
};

// An engine whose ad networks load at the next frame with full fill, unless the test says
// otherwise before the first use of a network (ads(), or through the library).
class World {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit World(WorldOptions o = {}) : engine(Options(o)) {
        engine.resources().Put(
            "Ad Network Settings",
            nlohmann::json{
                {"Primary",
                 {{"LoadDelaySeconds", 0}, {"FillRate", 1.0}, {"PaidValueMicros", 0}, {"RewardedCountdownSeconds", 5}}},
                {"Alternative", {{"LoadDelaySeconds", 0}, {"FillRate", 1.0}, {"RewardedCountdownSeconds", 5}}},
                {"PixelsPerDp", 3}});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // One press anywhere (and its release in the next frame).
    void Press() {
        engine.input().PointerDown({540, 300});
        engine.input().PointerUp({540, 300});
        Frames(2);
    }
    // The visible, interactable object whose pointer binding calls `operation`, as the
    // automation driver's click:OPERATION finds it.
    engine::GameObject* FindByOperation(const std::string& operation) {
        std::function<engine::GameObject*(engine::GameObject&)> walk =
            [&](engine::GameObject& o) -> engine::GameObject* {
            if (!o.activeInHierarchy()) return nullptr;
            for (auto& op : engine::OperationsOf(o))
                if (op == operation && engine::IsInteractable(o)) return &o;
            for (auto& child : o.children())
                if (auto* found = walk(*child)) return found;
            return nullptr;
        };
        for (auto* root : engine.Roots())
            if (auto* found = walk(*root)) return found;
        return nullptr;
    }
    // Presses and releases the pointer at the object's centre, as a finger would.
    bool Tap(const std::string& operation) {
        auto* obj = FindByOperation(operation);
        if (!obj) return false;
        auto rect = engine::ScreenRect(*obj);
        if (!rect) return false;
        engine.input().PointerDown(rect->Center());
        engine.input().PointerUp(rect->Center());
        Frames(2);
        return true;
    }
    // Runs frames until done() holds, for results that depend on real sockets.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::Engine engine;

private:
    static engine::EngineOptions Options(const WorldOptions& o) {
        engine::EngineOptions e;
        e.virtualClock = true;
        e.now = o.now;
        e.editor = o.editor;
        e.resourceDirs = o.resourceDirs;
        if (o.dataDir) {
            e.prefs = std::make_unique<engine::SqlitePrefs>(*o.dataDir);
            e.dataDir = *o.dataDir;
        }
        return e;
    }
};

using testsupport::LoopbackServer;

}  // namespace adstest
