/*
 * Fetches key and value text from a web address in three stages: FetchAsync stores an answer in
 * _fetched, ActivateAsync moves it into use as _active, and GetValue reads _active before
 * _defaults. Activated values are saved to a cache file, which the constructor loads, so they
 * survive a restart. Results are delivered through the engine's dispatcher, and _info records how
 * the last fetch went. The _alive token guards callbacks that could run after the system is gone.
 */
#include "sdk/remote/RemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/web/WebClient.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace sdk::remote {
namespace {

constexpr const char* Prefix = "[RemoteConfig] ";

std::chrono::system_clock::time_point Later(std::chrono::system_clock::time_point from, double seconds) {
    // Fractions survive the cast down to the clock's tick: 1.5 adds 1500 milliseconds.
    return from + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

int64_t ToSeconds(std::chrono::system_clock::time_point p) {
    return std::chrono::duration_cast<std::chrono::seconds>(p.time_since_epoch()).count();
}

}  // namespace

std::optional<std::map<std::string, std::string>> RemoteConfig::ParseValues(const std::string& body, std::string& why) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "the answer is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (auto& [key, value] : j.items()) {
        // Numbers and booleans are kept as their JSON text, 3 as "3" and true as "true". Null,
        // arrays and objects are skipped one by one, and the rest of the answer still counts.
        if (value.is_string())
            out[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            out[key] = value.dump();
        else
            engine::Log::Warningf("{}value of \"{}\" is {}, not text; ignored", Prefix, key, value.type_name());
    }
    return out;
}

int64_t ConfigValue::LongValue() const {
    int64_t v = 0;
    const char* b = StringValue.data();
    const char* e = b + StringValue.size();
    // from_chars does not accept a leading plus sign.
    if (b != e && *b == '+') ++b;
    auto [end, ec] = std::from_chars(b, e, v);
    // The whole text must be one number in range: "+12" gives 12, while "12a", an empty string and
    // an overflowing value give 0.
    return ec == std::errc() && end == e ? v : 0;
}

RemoteConfig::RemoteConfig(engine::Engine& engine) : _engine(engine) { LoadCache(); }

RemoteConfig::~RemoteConfig() {
    _alive.Revoke();  // completions still queued see the system gone
    // A fetch handed to the web client is held in _open, so its task can still be failed here
    // instead of staying unfinished.
    for (auto& tcs : _open) tcs.SetError(FetchError("remote config shut down before the fetch ended"));
}

RemoteConfigSettings RemoteConfig::ReadSettings(const engine::Resources& resources) {
    RemoteConfigSettings s;
    auto record = resources.LoadJson(RemoteConfigSettings::RecordName);
    if (!record) return s;
    const char* name = RemoteConfigSettings::RecordName;
    engine::ReadField(*record, "url", s.url, name, Prefix);
    engine::ReadField(*record, "timeoutSeconds", s.timeoutSeconds, name, Prefix);
    // A day without fetching is already "never"; far beyond, the throttle's end overflows the clock.
    engine::ReadField(*record, "throttleSeconds", s.throttleSeconds, name, Prefix, {0, 86400});
    engine::ReadField(*record, "dependencyStatus", s.dependencyStatus, name, Prefix);
    // Written as a negated comparison so that NaN fails it too.
    if (!(s.timeoutSeconds > 0) || !std::isfinite(s.timeoutSeconds)) {
        engine::Log::Warningf("{}\"{}\": timeoutSeconds must be a positive number of seconds; using 5", Prefix, name);
        s.timeoutSeconds = 5;
    }
    // Zero switches the throttle off.
    if (!(s.throttleSeconds >= 0) || !std::isfinite(s.throttleSeconds)) s.throttleSeconds = 0;
    return s;
}

engine::Task<void> RemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& defaults) {
    // Merges into the earlier defaults: a repeated key is overwritten and other keys stay. The
    // values are readable at once, before the task completes.
    for (auto& [k, v] : defaults) _defaults[k] = v;
    engine::TaskCompletionSource<void> tcs(&_engine.dispatcher());
    _engine.dispatcher().Post([tcs] { tcs.SetResult(); });
    return tcs.GetTask();
}

void RemoteConfig::Fail(const engine::TaskCompletionSource<void>& tcs, FetchFailureReason reason,
                        const std::string& why) {
    // The record is updated before the task fails, so code resumed by the error reads the matching
    // status and reason.
    _info.lastFetchStatus = LastFetchStatus::Failure;
    _info.lastFetchFailureReason = reason;
    engine::Log::Warningf("{}fetch failed: {}", Prefix, why);
    tcs.SetError(FetchError(why));
}

// The checks run in a fixed order: a fetch under way, a young enough cache, a missing address, the
// throttle. A call that passes them all sends a request. The early exits complete their task
// through the dispatcher, not before returning.
engine::Task<void> RemoteConfig::FetchAsync(double maxCacheAgeSeconds) {
    engine::TaskCompletionSource<void> tcs(&_engine.dispatcher());
    auto task = tcs.GetTask();
    auto settings = ReadSettings(_engine.resources());
    const auto now = _engine.clock().UtcNowPoint();
    std::weak_ptr<const void> alive = _alive.Watch();
    // The posted functions may use this, so the wrapper drops them once the system is gone.
    auto later = [this, alive](std::function<void()> fn) {
        _engine.dispatcher().Post([alive, fn = std::move(fn)] {
            if (!alive.expired()) fn();
        });
    };

    if (_fetching) {
        _info.lastFetchStatus = LastFetchStatus::Pending;
        later([tcs] { tcs.SetError(FetchError("a fetch is still pending")); });
        return task;
    }
    // A fetch time of zero means no fetch yet. With a limit of 3600 and a fetch at 10:00, a call
    // at 10:30 succeeds without a request and one at 11:00 goes on. A limit of 0 skips the cache
    // check.
    if (maxCacheAgeSeconds > 0 && _info.fetchTime.time_since_epoch().count() != 0 &&
        now < Later(_info.fetchTime, maxCacheAgeSeconds)) {
        later([tcs] { tcs.SetResult(); });  // the cached values are young enough
        return task;
    }
    if (settings.url.empty()) {
        later([this, tcs] { Fail(tcs, FetchFailureReason::Error, "no remote config address is set"); });
        return task;
    }
    // With 60 seconds and an attempt at 12:00:00, a call at 12:00:20 fails and reports 12:01:00 as
    // the end. _lastAttempt is not saved, so a restart lifts the throttle.
    if (settings.throttleSeconds > 0 && _lastAttempt && now < Later(*_lastAttempt, settings.throttleSeconds)) {
        _info.throttledEndTime = Later(*_lastAttempt, settings.throttleSeconds);
        later([this, tcs] { Fail(tcs, FetchFailureReason::Throttled, "fetch throttled"); });
        return task;
    }

    // Set only when a request goes out, whatever its outcome. Refused calls do not lengthen the
    // wait.
    _lastAttempt = now;
    _fetching = true;
    _info.lastFetchStatus = LastFetchStatus::Pending;
    _open.push_back(tcs);
    engine::WebRequest request;
    request.url = settings.url;
    request.timeoutSeconds = settings.timeoutSeconds;
    _engine.web().Get(request, [this, alive, tcs](engine::WebResult r) {
        // Must come before any member is touched; the destructor has already failed this task.
        if (alive.expired()) return;
        _fetching = false;
        std::erase_if(_open, [&](auto& t) { return t.GetTask().State() == tcs.GetTask().State(); });
        if (!r.ok) {
            // An error that begins with "HTTP " is reworded from the status, such as "the server
            // answered 404". Other errors pass unchanged, and an empty one becomes "no answer".
            Fail(tcs, FetchFailureReason::Error,
                 // A 200 can fail too (a body over the cap, a refused redirect): say why.
                 r.error.rfind("HTTP ", 0) == 0 ? "the server answered " + std::to_string(r.status)
                                                : (r.error.empty() ? "no answer" : r.error));
            return;
        }
        std::string why;
        auto values = ParseValues(r.body, why);
        if (!values) {
            Fail(tcs, FetchFailureReason::Error, why);
            return;
        }
        // Held apart from _active, so readers see no change until activation. A second fetch
        // before that replaces this one whole.
        _fetched = std::move(*values);
        _fetchedPending = true;
        _info.lastFetchStatus = LastFetchStatus::Success;
        _info.fetchTime = _engine.clock().UtcNowPoint();
        tcs.SetResult();
    });
    return task;
}

engine::Task<bool> RemoteConfig::ActivateAsync() {
    engine::TaskCompletionSource<bool> tcs(&_engine.dispatcher());
    std::weak_ptr<const void> alive = _alive.Watch();
    _engine.dispatcher().Post([this, alive, tcs] {
        if (alive.expired()) {
            tcs.SetResult(false);
            return;
        }
        // True means that a fetch was waiting, even if its values equal the old ones. A second
        // activation without a new fetch gives false.
        const bool changed = _fetchedPending;
        if (_fetchedPending) {
            // Replaces the whole map, so a key absent from the new answer falls back to its
            // default.
            _active = _fetched;
            _fetchedPending = false;
            SaveCache();
        }
        tcs.SetResult(changed);
    });
    return tcs.GetTask();
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = _defaults.find(key); it != _defaults.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

engine::Task<DependencyStatus> RemoteConfig::CheckAndFixDependenciesAsync() {
    // Settings are read at the time of the call; only the answer waits for the dispatcher.
    const auto status = static_cast<DependencyStatus>(ReadSettings(_engine.resources()).dependencyStatus);
    engine::TaskCompletionSource<DependencyStatus> tcs(&_engine.dispatcher());
    _engine.dispatcher().Post([tcs, status] { tcs.SetResult(status); });
    return tcs.GetTask();
}

std::filesystem::path RemoteConfig::CachePath() const {
    // An empty path means no cache: LoadCache and SaveCache both return on it.
    if (_engine.dataDir().empty()) return {};
    return _engine.dataDir() / CacheFileName;
}

void RemoteConfig::LoadCache() {
    auto path = CachePath();
    std::error_code ec;
    // A missing file is normal on a first run and is not logged.
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("active") || !j["active"].is_object()) {
        engine::Log::Warningf("{}{} does not parse; starting without activated values", Prefix, path.string());
        return;
    }
    for (auto& [k, v] : j["active"].items())
        if (v.is_string()) _active[k] = v.get<std::string>();
    // Seconds since 1970, up to the year 2200: a wild stored number would overflow the clock's
    // nanoseconds, and then counts as no fetch at all.
    constexpr uint64_t kLastSecond = 7258118399;
    // 1700000000 is taken as it is; -5 and 9000000000 are logged and leave the fetch time at zero,
    // so the next FetchAsync does not count the cache as young.
    if (auto it = j.find("fetchTime"); it != j.end() && it->is_number_integer()) {
        // The parser keeps every non-negative number unsigned, so a signed one is before 1970.
        const bool inRange = it->is_number_unsigned() && it->get<uint64_t>() <= kLastSecond;
        if (inRange)
            _info.fetchTime = std::chrono::system_clock::time_point(std::chrono::seconds(it->get<int64_t>()));
        else
            engine::Log::Warningf("{}{}: fetchTime {} is out of range; taken as no fetch", Prefix, path.string(),
                                  it->dump());
    }
}

void RemoteConfig::SaveCache() const {
    auto path = CachePath();
    if (path.empty()) return;
    // The time is cut to whole seconds, the unit LoadCache expects.
    nlohmann::json j = {{"active", _active}, {"fetchTime", ToSeconds(_info.fetchTime)}};
    // Written beside and renamed over, so a kill mid-write leaves the old values whole.
    auto tmp = path;
    tmp += ".tmp";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump();
        // Flushing first brings a write error, such as a full disk, into the check below, which
        // returns with the old cache still in place.
        out.flush();
        if (!out) {
            engine::Log::Errorf("{}cannot write {}; activated values kept for this run only", Prefix, tmp.string());
            return;
        }
    }
    std::error_code ec;
    // Set on the temporary file, so the cache has owner-only access from the moment it takes its
    // final name.
    std::filesystem::permissions(tmp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    std::filesystem::rename(tmp, path, ec);
    if (ec) engine::Log::Errorf("{}cannot replace {}: {}", Prefix, path.string(), ec.message());
}

}  // namespace sdk::remote
