#pragma once
// Start-up chain of the first scene. Each step starts when the one before has completed:
//   gaming-services core -> consent request -> frame rate 60, remote fetch ->
//   analytics initialisation -> start-up events -> advertising, whose readiness
//   completes the splash. No step has a time-out of its own. Main thread only.
// Each step runs from the engine's dispatcher, never inside the callback that ended the one
// before it, and a step that fails is logged and passed over.
#include "bootstrap/Splash.h"

#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "contracts/IRemote.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class GameBootstrapper : public engine::Component {
public:
    // Environment name given to the gaming-services core.
    std::string environment = "production";
    // Told when advertising is ready; wired by the scene.
    engine::Ref<Splash> _splash;

    void Construct(std::shared_ptr<contracts::IRemote> remote, std::shared_ptr<contracts::IAdsService> ads,
                   std::shared_ptr<contracts::IAnalytics> analytics,
                   std::shared_ptr<contracts::ICmpManager> cmpManager);
    // Starts the chain; it goes on by itself as each step completes.
    void Start() override;

    // "v" + the version with every "." turned into "_" (1.2.3 gives v1_2_3).
    static std::string VersionEventName(std::string_view version);

private:
    engine::Task<void> RunChain();
    // Queues step `run` for the next dispatcher drain; `step` names it in a failure line.
    void Next(const char* step, void (GameBootstrapper::*run)());
    // Runs one step; a step that throws is logged and the chain does not stop there.
    void RunStep(const char* step, void (GameBootstrapper::*run)());
    void InitializeCmp();
    void Launch();
    void OnRemoteInitialize();
    void InitializeAds();
    void SendRemoteEvents();

    std::shared_ptr<contracts::IRemote> _remote;
    std::shared_ptr<contracts::IAdsService> _ads;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    std::shared_ptr<contracts::ICmpManager> _cmpManager;
    engine::Task<void> _chain;
};

}  // namespace game
