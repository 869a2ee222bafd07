#pragma once
// A store whose commits land in a file system that is itself only a copy in memory (the
// browser's, whose lasting home is IndexedDB): every write that returns is counted, and the
// copy is handed on to lasting storage by a sync the host starts at the end of the frame that
// wrote, one at a time, and at once when the page goes away. A write counts as kept only once
// a sync that began after it has finished; syncs are taken to finish in the order started.
#include "engine/store/Prefs.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class PersistedPrefs : public IPrefs {
public:
    // Starts handing the file system on; calls done(ok) once that has finished (later, on the
    // main thread, or at once).
    using SyncFn = std::function<void(std::function<void(bool ok)> done)>;

    PersistedPrefs(std::unique_ptr<IPrefs> inner, SyncFn sync);
    ~PersistedPrefs() override;

    int GetInt(const std::string& key, int def = 0) override { return _inner->GetInt(key, def); }
    float GetFloat(const std::string& key, float def = 0.0f) override { return _inner->GetFloat(key, def); }
    std::string GetString(const std::string& key, const std::string& def = "") override {
        return _inner->GetString(key, def);
    }
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override { return _inner->HasKey(key); }
    std::optional<PrefKind> KindOf(const std::string& key) override { return _inner->KindOf(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Starts a sync now if anything written is not yet being handed on.
    void Save() override { Flush(); }

    // End of a frame: starts a sync when writes wait for one and none runs. A write made
    // while a sync runs waits for the next, since that one may have missed it.
    // urgent (the page goes away, no frame may follow): starts one even while another runs.
    void Flush(bool urgent = false);
    // Writes returned so far, and how many of them a finished sync has kept.
    uint64_t written() const { return _state->written; }
    uint64_t kept() const { return _state->kept; }
    bool syncing() const { return _state->syncing > 0; }

private:
    // Shared with a sync's callback, which may come after the store is gone.
    struct State {
        uint64_t written = 0, kept = 0;
        uint64_t covered = 0;  // written when the last sync started
        int syncing = 0;  // started, not yet finished
        uint64_t failures = 0;
    };
    template <class F>
    void Write(F&& f) {
        f();  // a write that throws was not made: nothing to hand on
        ++_state->written;
    }

    std::unique_ptr<IPrefs> _inner;
    SyncFn _sync;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
