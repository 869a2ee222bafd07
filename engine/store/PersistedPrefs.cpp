/*
 * Passes writes to the inner store, counts those that return, and hands them on in batches through
 * the sync function. Flush records the count its sync covers, and success raises the kept count to
 * it. Failure sets the covered count back to the kept one, so a later Flush tries again.
 */
#include "engine/store/PersistedPrefs.h"

#include "engine/core/Log.h"

namespace engine {

PersistedPrefs::PersistedPrefs(std::unique_ptr<IPrefs> inner, SyncFn sync)
    : _inner(std::move(inner)), _sync(std::move(sync)) {}

PersistedPrefs::~PersistedPrefs() { Flush(true); }

void PersistedPrefs::SetInt(const std::string& key, int value) {
    Write([&] { _inner->SetInt(key, value); });
}
void PersistedPrefs::SetFloat(const std::string& key, float value) {
    Write([&] { _inner->SetFloat(key, value); });
}
void PersistedPrefs::SetString(const std::string& key, const std::string& value) {
    Write([&] { _inner->SetString(key, value); });
}
void PersistedPrefs::DeleteKey(const std::string& key) {
    Write([&] { _inner->DeleteKey(key); });
}
void PersistedPrefs::DeleteAll() {
    Write([&] { _inner->DeleteAll(); });
}

void PersistedPrefs::Flush(bool urgent) {
    State& s = *_state;
    // With 5 written, 3 kept and a running sync that covers 5, even an urgent call returns here.
    // After a sixth write an urgent call starts a second sync; an ordinary one waits.
    if (s.written == s.kept || !_sync || s.covered == s.written || (s.syncing && !urgent)) return;
    ++s.syncing;
    const uint64_t covers = s.covered = s.written;
    _sync([state = std::weak_ptr<State>(_state), covers](bool ok) {
        auto s = state.lock();
        if (!s) return;
        --s->syncing;
        if (ok) {
            if (covers > s->kept) s->kept = covers;
            if (s->failures) Log::Infof("prefs: lasting storage takes the writes again");
            s->failures = 0;
        } else {
            s->covered = s->kept;  // kept in memory; the next flush tries again
            if (s->failures++ == 0) Log::Errorf("prefs: the store could not be handed to lasting storage; retrying");
        }
    });
}

}  // namespace engine
