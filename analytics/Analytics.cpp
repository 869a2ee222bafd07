// Analytics service. Sections: construction, initialisation and readiness, send
// pipeline, client id and first launch.
#include "analytics/Analytics.h"

#include "analytics/HalvaneAnalyticsException.h"
#include "analytics/TimerForSend.h"
#include "analytics/modules/AppMetricaAnalytics.h"
#include "analytics/modules/FirebaseAnalytics.h"
#include "analytics/modules/FlurryAnalytics.h"
#include "analytics/modules/MyTrackerAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/Prefs.h"

#include <chrono>
#include <climits>
#include <random>
#include <stdexcept>

namespace analytics {

// ---------------------------------------------------------------- construction

Analytics::Analytics(engine::Engine& engine, std::shared_ptr<contracts::ICurrentScreen> currentScreen,
                     std::shared_ptr<contracts::ISessionManager> sessionManager)
    : _engine(engine),
      _currentScreen(std::move(currentScreen)),
      _sessionManager(std::move(sessionManager)),
      _logger(std::make_unique<AnalyticsLogger>()) {
    auto settings = engine.resources().Load<AnalyticsSettings>(AnalyticsSettings::ResourceName);
    // This call throws, so the dereference below is not reached with an empty result.
    if (!settings) _logger->ThrowNotSetupException();
    _analyticsSettings = *settings;
    _logger->SetSettings(_analyticsSettings);
}

Analytics::~Analytics() = default;

// ---------------------------------------------------------------- initialisation and readiness

void Analytics::Initialize() {
    _modules.clear();
    _moduleSubscriptions.clear();
    _modules.push_back(std::make_unique<FirebaseAnalytics>(_engine, _logger.get()));
    auto flurry = std::make_unique<FlurryAnalytics>(_engine, _analyticsSettings.FlurryKey, *_logger);
    // Taken before the move empties the local pointer. The object itself stays where it is, so
    // _flurry is valid for as long as _modules owns it.
    _flurry = flurry.get();
    _modules.push_back(std::move(flurry));
    _modules.push_back(std::make_unique<AppMetricaAnalytics>(_engine, _analyticsSettings.AppmetricaKey, _logger.get()));
    _modules.push_back(std::make_unique<MyTrackerAnalytics>(_engine, _analyticsSettings.MyTrackerKey, _logger.get()));
    // Each module may report ready from inside its own Initialize: it is counted before
    // the next one starts.
    for (auto& m : _modules) {
        // Subscribing comes before Initialize, or a report made inside it would be missed. The id
        // is also stored by then, which OnModuleInitialized relies on when the last module's
        // report makes it unsubscribe them all.
        _moduleSubscriptions.push_back(m->SubscribeOnInitialize([this] { OnModuleInitialized(); }));
        m->Initialize();
    }
}

void Analytics::OnModuleInitialized() {
    ++_initializeCounter;
    // All four modules are in the list before the first one starts, so reports 1 to 3 return here
    // and the fourth carries on.
    if (_initializeCounter != static_cast<int32_t>(_modules.size())) return;
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->UnsubscribeOnInitialize(_moduleSubscriptions[i]);
    // Set before the kept events go out, so anything sent from here on is delivered directly.
    // Older events still leave ahead of those the OnInitialize handlers send.
    _ready = true;
    DeliverKept();
    // The start-up chain sends its own events from here, before the lifecycle events.
    if (!_onInitialize.Empty()) _onInitialize.Raise();
    // The flag is read inside this step and cleared only after it; the other order would suppress
    // the event.
    Guarded(FirstOpenEvent, [this] {
        if (GetIsFirstLaunch()) Send(FirstOpenEvent);
    });
    // Reported once, whether or not that send went through.
    SetIsFirstLaunch(false);
    Guarded(SessionStartEvent, [this] {
        if (ShouldSendSessionStart()) Send(SessionStartEvent);
    });
    // Comes after the first-open step, whose send sets the timer 24 hours ahead, so a first launch
    // checks the new time and not an unset one.
    Guarded(RetentionEvent, [this] {
        TimerForSend::CheckoutTime(_engine.prefs(), _engine.clock(), [this] { Send(RetentionEvent); }, _logger.get());
    });
}

void Analytics::DeliverKept() {
    // The list is moved out of the member first, so the loop walks a vector that no delivery can
    // grow underneath it.
    auto kept = std::move(_kept);
    _kept.clear();
    // Their senders are long gone: a failure is logged and the rest still go out.
    for (auto& deliver : kept) Guarded("a kept event", deliver);
}

void Analytics::Guarded(const char* what, const std::function<void()>& step) {
    // Takes in std::exception and what derives from it, which includes the std::invalid_argument
    // that NullCheck raises for a null parameter.
    try {
        step();
    } catch (const std::exception& e) {
        _logger->Log(engine::LogLevel::Error, fmt::format("{} was not sent: {}", what, e.what()));
    }
}

// ---------------------------------------------------------------- send pipeline

void Analytics::Send(const std::string& s, const contracts::ParamMap& parameters, bool withoutBaseParameters) {
    SendEvent(s, parameters, withoutBaseParameters);
}

void Analytics::Send(const std::string& s, bool withoutBaseParameters) {
    SendEvent(s, contracts::ParamMap{}, withoutBaseParameters);
}

void Analytics::SendEvent(const std::string& s, contracts::ParamMap parameters, bool withoutBaseParameters) {
    // Counted before any check: a refused event still counts.
    int count = Count(s);
    // Stored before CommonParameters reads the count back, so the number sent includes this event:
    // a stored 4 becomes 5 and "count" is 5. At INT_MAX the count stays put, since adding one
    // would overflow a signed int.
    KeepCount(s, count < INT_MAX ? count + 1 : count);

    CommonParameters(s, parameters, withoutBaseParameters);
    // Must follow CommonParameters, which may itself add a null "screen_name". A throw from either
    // leaves the event neither delivered nor kept, with no timer set and no event line logged.
    NullCheck(s, parameters);

    if (_ready) {
        Deliver(s, parameters);
    } else {
        _logger->LogWithoutFormat("Not ready yet: " + s + " is kept until it is");
        // Name and parameters are captured by value, so a kept event later goes out with the
        // count, session and screen of the moment it was sent.
        _kept.push_back([this, s, parameters] { Deliver(s, parameters); });
    }

    // Runs for a kept event as well, so the 24 hours start at the send and not at the delivery. A
    // store failure is caught here because the event has already been accepted and the sender
    // should not see it fail.
    if (s == FirstOpenEvent) {
        try {
            TimerForSend::SetTime(_engine.prefs(), _engine.clock().UtcNowPoint() + std::chrono::hours(24),
                                  _logger.get());
        } catch (const engine::StoreError& e) {
            _logger->Log(engine::LogLevel::Error, fmt::format("the retention timer could not be stored: {}", e.what()));
        }
    }
    _logger->Log(s, parameters);
}

void Analytics::Deliver(const std::string& s, const contracts::ParamMap& parameters) {
    for (auto& m : _modules) m->Send(s, parameters);
}

void Analytics::CommonParameters(const std::string& eventName, contracts::ParamMap& parameters,
                                 bool withoutBaseParameters) {
    if (withoutBaseParameters) return;
    parameters.Add("client_id", ClientId());
    parameters.Add("count", static_cast<int32_t>(Count(eventName)));
    parameters.Add("session_number", _sessionManager->GetSessionNumber());
    // The screen contract carries no null text: empty stands for "never set".
    std::string screen = _currentScreen->GetCurrentScreen();
    // The null is deliberate input for NullCheck, which refuses the event. An event sent before
    // any screen is set therefore needs withoutBaseParameters.
    parameters.Add("screen_name", screen.empty() ? contracts::ParamValue{contracts::Null{}} : contracts::ParamValue{screen});
}

void Analytics::NullCheck(const std::string& s, const contracts::ParamMap& parameters) {
    // Names are gathered before throwing, so one exception lists every null parameter. With
    // "level" and "screen_name" both null, the message has a line for each, then the hint about
    // the screen.
    std::vector<std::string> nulls;
    for (auto& [name, value] : parameters)
        if (contracts::IsNull(value)) nulls.push_back(name);
    if (nulls.empty()) return;
    std::string message = "Analytics can't send null parameters - you must specify next parameters of " + s + "\n\n";
    bool screen = false;
    for (auto& n : nulls) {
        message += n + "\n";
        screen = screen || n == "screen_name";
    }
    if (screen) message += "\nMaybe, you should specify screen_name value in your ScreenManager script\n";
    _logger->ThrowException<std::invalid_argument>(message);
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (_ready) {
        _flurry->SetUserProperty(name, value);
        return;
    }
    // Shares the queue with the events, so a property set between two early events reaches Flurry
    // between them. The lambda reads _flurry when it runs, because the pointer is still null
    // before Initialize.
    _kept.push_back([this, name, value] { _flurry->SetUserProperty(name, value); });
}

int Analytics::Count(const std::string& eventName) {
    // The in-memory count wins, since the store still holds the older number after a refused
    // write.
    if (auto it = _unstoredCounts.find(eventName); it != _unstoredCounts.end()) return it->second;
    return _engine.prefs().GetInt(eventName, 0);
}

void Analytics::KeepCount(const std::string& eventName, int value) {
    try {
        _engine.prefs().SetInt(eventName, value);
        // The store is current again, so the memory entry must go or it would hide later stored
        // values. Example: the store holds 7 and refuses 8, so 8 stays in memory; the next send
        // tries 9, and if that is accepted the entry is erased.
        _unstoredCounts.erase(eventName);
    } catch (const engine::StoreError& e) {
        // insert_or_assign reports true only for a new entry, so a run of refused writes for one
        // event is logged once.
        if (_unstoredCounts.insert_or_assign(eventName, value).second)
            _logger->Log(engine::LogLevel::Error,
                         fmt::format("the count of \"{}\" could not be stored; counting it in memory: {}", eventName,
                                     e.what()));
    }
}

bool Analytics::ShouldSendSessionStart() { return _sessionManager->ShouldSendSessionStart(); }

// ---------------------------------------------------------------- client id and first launch

namespace {
// The form every id this service makes has; anything else in the store is not one.
bool IsClientId(const std::string& text) {
    // Uppercase digits or hyphens fail the test too, and ClientId then replaces the stored text.
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A version-4 UUID without its hyphens.
std::string MakeClientId() {
    std::random_device rd;
    // Two draws from the random device are joined into a 64-bit seed, one for each half.
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        uint64_t r = gen();
        // Each 64-bit draw fills eight bytes, lowest first. Shifting makes the layout independent
        // of the machine's byte order.
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    // Puts version 4 in the high half of byte 6 and the variant bits 10 at the top of byte 8: 0xAB
    // becomes 0x4B and 0xFF becomes 0xBF. The 13th character of the id is thus 4, and the 17th is
    // 8, 9, a or b.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (uint8_t x : b) {
        id += kHex[x >> 4];
        id += kHex[x & 0x0F];
    }
    return id;
}
}  // namespace

std::string Analytics::ClientId() {
    if (_clientId) return *_clientId;
    auto& prefs = _engine.prefs();
    // A missing key leads quietly to a new id, while a malformed one is logged before being
    // replaced.
    if (prefs.HasKey(AnalyticsClientIdKey)) {
        std::string stored = prefs.GetString(AnalyticsClientIdKey);
        if (IsClientId(stored)) return *(_clientId = stored);
        _logger->Log(engine::LogLevel::Warning, "the stored client id is not an id; making a new one");
    }
    // Cached before the write, so a store failure still leaves one id for all of this run's
    // events.
    _clientId = MakeClientId();
    try {
        prefs.SetString(AnalyticsClientIdKey, *_clientId);
        _logger->Log(engine::LogLevel::Info, "new client id " + *_clientId);
    } catch (const engine::StoreError& e) {
        _logger->Log(engine::LogLevel::Error,
                     fmt::format("the new client id {} could not be stored; it lasts this run only: {}", *_clientId,
                                 e.what()));
    }
    return *_clientId;
}

bool Analytics::GetIsFirstLaunch() {
    // An absent key reads as 1, a first launch. The memory flag overrides the store, which may
    // still say 1 after refusing the 0.
    return !_firstLaunchUnstored && _engine.prefs().GetInt(FirstLaunchKey, 1) == 1;
}

void Analytics::SetIsFirstLaunch(bool value) {
    try {
        _engine.prefs().SetInt(FirstLaunchKey, value ? 1 : 0);
        _firstLaunchUnstored = false;
    } catch (const engine::StoreError& e) {
        // Kept for this run, so the first-open event is not sent twice before a restart.
        _firstLaunchUnstored = !value;
        _logger->Log(engine::LogLevel::Error, fmt::format("\"{}\" could not be stored: {}", FirstLaunchKey, e.what()));
    }
}

}  // namespace analytics
