#pragma once
// The policy viewer: shows the policy again after a frame of "Loading..." and lets the
// player withdraw the acceptance (then the app quits or goes back to the policy scene).
#include "contracts/IRemote.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <memory>

namespace privacy {

class PrivacyPolicyLookWindow : public engine::Component {
public:
    enum class AppBehaviour : int32_t { Quit = 0, Reload = 1 };

    engine::Ref<engine::GameObject> PolicyContainer;
    engine::Ref<engine::Text> PolicyText;
    engine::Ref<engine::Text> PolicyEnterText;
    AppBehaviour AppBehaviourAfterDenied = AppBehaviour::Reload;

    void Construct(std::shared_ptr<contracts::IRemote> remote) { _remote = std::move(remote); }
    void Start() override;
    void DeniedPolicy();
    void CheckConnection();

    bool isPoliticsLoaded() const { return _isPoliticsLoaded; }

private:
    void BeginPreparing();
    engine::Routine Prepare();
    void ShowState();

    bool _isPoliticsLoaded = false;
    bool _isPoliticsLoading = false;
    std::shared_ptr<contracts::IRemote> _remote;
};

}  // namespace privacy
