#pragma once
// Switches the privacy window on when its scene starts, so its own start-up runs even when
// the scene keeps it inactive; the window hides itself again when an answer is stored.
#include "engine/core/Object.h"

namespace privacy {

class PrivacyWindowControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> PrivacyWindow;
    void Awake() override {
        if (PrivacyWindow) PrivacyWindow->SetActive(true);
    }
};

}  // namespace privacy
