/*
 * Hides its object unless a consent form is available, and otherwise ties the button's click to a
 * fresh run of the consent flow.
 */
#include "ads/consent/ConsentButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace ads {

void ConsentButton::Start() {
    if (!_cmpManager) {
        engine::Log::Error("[Consent] the consent button has no consent manager; hiding it");
        gameObject().SetActive(false);
        return;
    }
    if (!_cmpManager->IsFormAvailable()) {
        gameObject().SetActive(false);
        return;
    }
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Errorf("[Consent] \"{}\" has no button to press", gameObject().Path());
        return;
    }
    // The listener holds a Ref instead of a bare this, so a click after the component is gone does
    // nothing.
    button->onClick.AddListener(Operation, [self = engine::Ref<ConsentButton>(this)] {
        if (auto* b = self.get()) b->Show();
    });
}

void ConsentButton::Show() {
    if (!_cmpManager) return;
    // Reset comes first: the flow shows the form only while consent is Required, which an earlier
    // answer would prevent.
    _cmpManager->ResetConsent();
    _cmpManager->Request([] { engine::Log::Info("[Consent] Applied"); });
}

}  // namespace ads
