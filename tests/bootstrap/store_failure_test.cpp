// The start-up chain on a store that stops keeping writes: the splash is still released.
#include "support/TempDir.h"

#include "bootstrap/GameBootstrapper.h"
#include "bootstrap/ServicesRegistration.h"
#include "bootstrap/Splash.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/SqlitePrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Keeps the first `allowed` writes, then refuses every write as a full disk would.
class RefusingPrefs : public engine::MemoryPrefs {
public:
    explicit RefusingPrefs(int allowed) : _allowed(allowed) {}
    // The comma runs Gate first; when it throws, the base class is not reached, so a refused write
    // leaves the stored value as it was. The other overrides work the same way.
    void SetInt(const std::string& k, int v) override { Gate(k), MemoryPrefs::SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { Gate(k), MemoryPrefs::SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { Gate(k), MemoryPrefs::SetString(k, v); }
    void DeleteKey(const std::string& k) override { Gate(k), MemoryPrefs::DeleteKey(k); }
    void DeleteAll() override { Gate("*"), MemoryPrefs::DeleteAll(); }
    // Counts refusals, so a test can tell that its write budget really ran out.
    int refused = 0;

private:
    // Uses up one allowed write per call, and throws once none is left. With allowed = 2 the first
    // two writes pass and the third is the first refused; the budget never refills.
    void Gate(const std::string& key) {
        if (_allowed > 0) {
            --_allowed;
            return;
        }
        ++refused;
        throw engine::StoreError("cannot write key '" + key + "': database or disk is full");
    }
    int _allowed;
};

// The game's own services on a device (not the editor), with nothing slow to wait for.
struct Game {
    engine::Engine engine;
    game::Splash* splash = nullptr;

    explicit Game(std::unique_ptr<engine::IPrefs> prefs) : engine(Options(std::move(prefs))) {
        engine.resources().Put("Consent Settings", {{"FormAvailable", false}, {"ConsentRequired", false},
                                                    {"ResponseDelaySeconds", 0}});
        engine.resources().Put("Region Lookup Settings", {{"PageAddress", ""}, {"TimeoutSeconds", 5}});
        engine.resources().Put("Ad Network Settings", {{"Primary", {{"LoadDelaySeconds", 0}}},
                                                       {"Alternative", {{"LoadDelaySeconds", 0}}}});
        game::InstallServices(engine);
        engine.RegisterScene("Splash", [this](engine::Engine& e) {
            splash = &e.CreateObject("Splash").AddComponent<game::Splash>();
            e.CreateObject("GameBootstrapper").AddComponent<game::GameBootstrapper>()._splash = *splash;
        });
    }
    // Takes the preferences by value and moves them on, so the engine's options become their only
    // owner.
    static engine::EngineOptions Options(std::unique_ptr<engine::IPrefs> prefs) {
        engine::EngineOptions o;
        o.prefs = std::move(prefs);
        o.appVersion = "1.0.0";
        return o;
    }
    // Steps at most 600 frames, ten seconds of game time, and returns false if the splash was
    // never released, so a stuck chain fails a check instead of hanging.
    bool RunToSplashEnd() {
        engine.LoadSceneNow("Splash");
        for (int i = 0; i < 600 && !splash->isComplete(); ++i) engine.Frame(kFrame);
        return splash->isComplete();
    }
};

}  // namespace

TEST(StartUpOnAFailingStoreTest, TheSplashIsReleasedWhicheverWriteIsTheFirstRefused) {
    // 0: refused from the start; the others fail part-way through consent, analytics and ads.
    for (int allowed : {0, 1, 2, 3, 5, 8}) {
        auto prefs = std::make_unique<RefusingPrefs>(allowed);
        // Kept because ownership moves into the game below; it may be used only while g is alive.
        auto* refusing = prefs.get();
        // Created before the game so that lines logged during its set-up are captured too.
        engine::LogCapture log;
        Game g(std::move(prefs));
        EXPECT_TRUE(g.RunToSplashEnd()) << "first refused write: " << allowed;
        // Without a refusal the case would prove nothing: it would be an ordinary start-up.
        EXPECT_GT(refusing->refused, 0) << allowed;
        // The chain must have gone on to advertising, not merely let the splash go early.
        EXPECT_TRUE(log.Contains("[Bootstrap] advertising: initialising")) << allowed;
        // Every refusal is reported where it happened, not blamed on the SDK that called back.
        EXPECT_FALSE(log.Contains("callback failed")) << allowed;
        EXPECT_TRUE(log.Contains("could not be stored")) << allowed;
    }
}

TEST(StartUpOnAFailingStoreTest, EventCountsGoOnInMemoryWhenTheStoreRefusesThem) {
    auto prefs = std::make_unique<RefusingPrefs>(0);
    engine::LogCapture log;
    Game g(std::move(prefs));
    ASSERT_TRUE(g.RunToSplashEnd());
    auto analytics = g.engine.container().Resolve<contracts::IAnalytics>();
    // The store allows no write at all, so neither count can be kept there; a throw from either
    // call would fail the test.
    analytics->Send("level_up");
    analytics->Send("level_up");
    EXPECT_TRUE(log.Contains("[IAnalytics] the count of \"level_up\" could not be stored"));
    // Logged once per key, not per event.
    size_t lines = 0;
    for (auto& l : log.Lines()) lines += l.text.find("count of \"level_up\"") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST(StartUpOnAFailingStoreTest, AStoreLockedByAnotherConnectionStillLetsThePlayerIn) {
    testsupport::TempDir dir("pr-bootstrap-lock");
    // Opened before the lock is taken, so the lock meets the game's later writes and not the
    // opening of the database.
    auto prefs = std::make_unique<engine::SqlitePrefs>(dir.path());
    // Another program holds the write lock for the whole start-up.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, and holds
    // it until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    {
        // The inner scope ends the game and its store while the lock is still held, so shutting
        // down is covered as well.
        Game g(std::move(prefs));
        EXPECT_TRUE(g.RunToSplashEnd());
        EXPECT_TRUE(log.Contains("database is locked"));
        EXPECT_FALSE(log.Contains("callback failed"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
