/*
 * Works out the placement group and the privacy text from the remote configuration. The
 * constructor makes the test-mode switch, loads the settings, derives the two remote keys and
 * registers their defaults; Initialize then fetches and activates. The getters read the
 * configuration anew at each call, so an answer can change once activation ends, which is what
 * OnFetch announces. Test mode overrides the configured group.
 */
#include "remote/Remote.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "remote/RemoteLogger.h"
#include "remote/RemoteSwitcher.h"
#include "sdk/remote/RemoteConfig.h"

#include <algorithm>
#include <cctype>

namespace remote {

Remote::Remote(engine::Engine& engine) : _engine(engine), _remoteLogger(std::make_unique<RemoteLogger>()) {
    // Kept across loads: the policy scene, where the service is usually made, passes on to the
    // splash in one frame once answered, and the switch must stay pressable for its 7 seconds.
    auto& switcherObject = engine.CreateObject("RemoteSwitcher");
    engine.DontDestroyOnLoad(switcherObject);
    auto& switcher = switcherObject.AddComponent<RemoteSwitcher>();
    _switcherComponent = engine::Ref<engine::Component>(&switcher);
    _remoteSwitcher = &switcher;

    auto settings = engine.resources().Load<RemoteSettings>(RemoteSettings::ResourceName);
    // The throwing call does not return, so the dereference below is reached only with a loaded
    // record.
    if (!settings) _remoteLogger->ThrowNotSetupException();
    _remoteSettings = *settings;
    // Until this call the logger holds no settings and drops its lines, so it has to come before
    // the first log call.
    _remoteLogger->SetSettings(_remoteSettings);

    _placementVariable = PlacementKey(_remoteSettings.ProjectNameForVariable, engine.device().appVersion());
    _remoteLogger->LogWithoutFormat("InitializeAbVariable " + _placementVariable);
    _privacy = _remoteSettings.PrivacyPolicyVariable;

    auto defaults = engine.Get<sdk::remote::RemoteConfig>().SetDefaultsAsync(
        {{_placementVariable, contracts::ToString(contracts::PlacementType::default_)}, {_privacy, "base"}});
    (void)defaults;  // the registration's completion is of no interest
}

// Project "Word" with version "1.2.3" gives "AB_Word_v1_2_3", so each app version reads its own
// remote key.
std::string Remote::PlacementKey(std::string_view project, std::string_view appVersion) {
    std::string version(appVersion);
    std::replace(version.begin(), version.end(), '.', '_');
    return "AB_" + std::string(project) + "_v" + version;
}

contracts::PlacementType Remote::ToPlacementType(std::string_view text) {
    if (text.empty()) return contracts::PlacementType::default_;
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // Only the numbers of real members; more digits than any member has is no member.
        if (text.size() > 2) return contracts::PlacementType::default_;
        // Two digits at most cannot overflow or make stoi throw. A leading zero is accepted: "01"
        // counts as 1.
        const int n = std::stoi(std::string(text));
        if (n >= 0 && n <= static_cast<int>(contracts::PlacementType::test2_win))
            return static_cast<contracts::PlacementType>(n);
        return contracts::PlacementType::default_;
    }
    // "Test_Win" and "TEST_WIN" both become "test_win" before the lookup; a name the parser does
    // not know ends as default_.
    std::string lower;
    for (unsigned char c : text) lower += static_cast<char>(std::tolower(c));
    return contracts::ParsePlacementType(lower).value_or(contracts::PlacementType::default_);
}

engine::Task<void> Remote::Initialize() {
    _remoteLogger->LogWithoutFormat("Fetching data...");
    return FetchAndActivate();
}

// This object can be destroyed while the fetch or the activation is running, so the code after
// each wait locks the watch taken here before it touches a member.
engine::Task<void> Remote::FetchAndActivate() {
    std::weak_ptr<const void> alive = _alive.Watch();
    auto& config = _engine.Get<sdk::remote::RemoteConfig>();
    auto fetch = config.FetchAsync(0);
    try {
        co_await fetch;
    } catch (const std::exception& e) {
        // A failed fetch is no error for the game: the defaults or earlier values serve.
        if (alive.lock()) _remoteLogger->LogWithoutFormat(std::string("Fetch failed: ") + e.what());
    }
    if (!alive.lock()) co_return;
    // Activation is started after a failed fetch too. The task does not wait for it: the coroutine
    // ends once the continuation is attached.
    auto activation = config.ActivateAsync();
    activation.ContinueWith([this, alive] {
        if (!alive.lock()) return;
        auto& cfg = _engine.Get<sdk::remote::RemoteConfig>();
        _remoteLogger->LogWithoutFormat("Remote Fetched! " + cfg.GetValue(_placementVariable).StringValue);
        _remoteLogger->LogWithoutFormat("Remote Fetched! " + cfg.GetValue(_privacy).StringValue);
        OnFetch.Raise();
    });
}

bool Remote::TestMode() const {
    // The switch goes with its scene; the stored counter still decides after that.
    if (_switcherComponent) return _remoteSwitcher->TestModeCounter() == 0;
    // With nothing stored this reads StartCount, 5, so a fresh install is not in test mode.
    return _engine.prefs().GetInt(RemoteSwitcher::TestCounterKey, RemoteSwitcher::StartCount) == 0;
}

contracts::PlacementType Remote::GetPlacementType() {
    const auto value = _engine.Get<sdk::remote::RemoteConfig>().GetValue(_placementVariable).StringValue;
    const auto placement = ToPlacementType(value);
    return TestMode() ? contracts::PlacementType::test : placement;
}

std::string Remote::GetPrivacyText() { return _engine.Get<sdk::remote::RemoteConfig>().GetValue(_privacy).StringValue; }

bool Remote::ShouldEnableFeatureTest() {
    const auto p = GetPlacementType();
    return TestMode() || p == contracts::PlacementType::test || p == contracts::PlacementType::test_win;
}

bool Remote::ShouldEnableFeatureTest2() {
    const auto p = GetPlacementType();
    // In test mode p is already test, which neither comparison here accepts, so the separate
    // TestMode() check is what turns this feature on.
    return TestMode() || p == contracts::PlacementType::test2 || p == contracts::PlacementType::test2_win;
}

}  // namespace remote
