#pragma once
#include "support/TempDir.h"
// App runs on a persistent data directory, with the analytics services bound as the
// game's registration binds them, and readers for the back-ends' records.
#include "analytics/Analytics.h"
#include "analytics/ScreenManager.h"
#include "analytics/SessionManager.h"
#include "contracts/Dummies.h"
#include "contracts/PlacementType.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/store/SqlitePrefs.h"
#include "sdk/analytics/AppMetrica.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/FirebaseSdk.h"
#include "sdk/analytics/FlurryAgent.h"
#include "sdk/analytics/MyTracker.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace analytics_test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using engine::Clock;
using namespace std::chrono_literals;

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-analytics") {}
};

inline Clock::WallPoint Utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return Clock::FromUtc({y, mo, d, h, mi, s, 0});
}

// The bindings the game's registration makes for analytics, then the install-time
// resolve that runs this start's session check.
void InstallAnalytics(engine::Container& c, engine::Engine& e);

// One run of the app. The test binary runs in UTC+9 ("JST-9"), so local and UTC texts differ.
class App {
public:
    static constexpr const char* Version = "1.2.3";

    App(const fs::path& dataDir, Clock::WallPoint now, bool editor = false, bool setScreen = true);

    // The start-up chain's analytics step: subscribe, Initialize; the subscriber sends
    // the start-up events "v1_2_3" and "AB_remote_config" with the group.
    void StartAnalytics(contracts::PlacementType group = contracts::PlacementType::test);
    void Quit() { engine.Quit(); }
    engine::IPrefs& prefs() { return engine.prefs(); }

    engine::Engine engine;
    std::shared_ptr<contracts::IAnalytics> analytics;
    std::shared_ptr<contracts::ICurrentScreen> screen;
};

// Every recorded line of a back-end's log of the given kind (all kinds when empty).
std::vector<Json> Lines(const fs::path& dataDir, const char* logFile, const std::string& kind = "event");
// The names of the recorded events, from line `from` on (Flurry's demonstration events left out).
std::vector<std::string> EventNames(const fs::path& dataDir, const char* logFile, size_t from = 0);
// The last recorded event called `name`; a null JSON value when there is none.
Json LastEvent(const fs::path& dataDir, const char* logFile, const std::string& name);

inline const std::vector<const char*>& AllLogs() {
    static const std::vector<const char*> logs = {sdk::FirebaseSdk::LogFile, sdk::FlurryAgent::LogFile,
                                                  sdk::AppMetrica::LogFile, sdk::MyTracker::LogFile};
    return logs;
}

}  // namespace analytics_test
