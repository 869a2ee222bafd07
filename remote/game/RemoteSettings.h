#pragma once
// The game's remote integer settings: checks the SDK's dependencies, registers a default
// of 1 for each configured key, fetches and activates, and answers values by kind.
#include "remote/game/IFirebaseSystem.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The remote integer settings the game can ask for.
enum class FirebaseRemoteType : int32_t {
    InterstitialInterval = 0,
    EnergyMax = 1,
    RechargeSeconds = 2,
};

struct FirebaseRemoteData {
    FirebaseRemoteType type = FirebaseRemoteType::InterstitialInterval;
    std::string key;
    FirebaseRemoteType GetType() const { return type; }
    const std::string& GetKey() const { return key; }
};

class RemoteSettings : public engine::Component, public IFirebaseSystem {
public:
    static constexpr int64_t defaultValue = 1;

    // Scene setting.
    std::vector<FirebaseRemoteData> RemoteDatas;

    // The live instance (absent when none).
    static engine::Ref<RemoteSettings> instance;

    // Whether a fetch succeeded in this run (false with no live instance).
    static bool IsInitialized();
    // Adds a listener raised after a successful fetch; one added afterwards is never called.
    static void AddInitListner(std::function<void()> action);
    // The remote value of the first entry of that kind (1 when none was fetched);
    // std::out_of_range when no entry has that kind or no instance is live.
    static int64_t GetValue(FirebaseRemoteType type);

    void Awake() override;
    void LaunchInit() override;
    void SetFeedback(ILoaderFeedback* loaderFeedback) override { _loaderFeedback = loaderFeedback; }
    // Starts a fetch with cache age zero; the task ends after the result has been handled.
    engine::Task<void> FetchDataAsync();

    bool initialized = false;

private:
    void FetchComplete(const engine::Task<void>& fetch);
    void InitNext();

    ILoaderFeedback* _loaderFeedback = nullptr;  // the loader component, checked through _loaderRef
    engine::Ref<engine::Component> _loaderRef;
    std::unique_ptr<engine::Event<>> OnInitialized;
};

}  // namespace game
