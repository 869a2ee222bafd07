#pragma once
// A button that lets the player go through the consent form again. Hidden for players
// without a consent form; a press resets the stored consent and runs the consent flow,
// logging "[Consent] Applied" when it ends. Needs an engine::Button on its object.
#include "contracts/IRemote.h"
#include "engine/core/Object.h"

#include <memory>

namespace ads {

class ConsentButton : public engine::Component {
public:
    static constexpr const char* Operation = "Show";  // the click listener's name

    void Construct(std::shared_ptr<contracts::ICmpManager> cmpManager) { _cmpManager = std::move(cmpManager); }
    void Start() override;
    void Show();

private:
    std::shared_ptr<contracts::ICmpManager> _cmpManager;
};

}  // namespace ads
