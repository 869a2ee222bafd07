/*
 * Looks up one privacy text and writes it, with its language tag, into the object's text widget.
 */
#include "privacy/PrivacyLocalizedText.h"

#include "engine/ui/Text.h"
#include "privacy/PrivacyLocalizator.h"

namespace privacy {

void PrivacyLocalizedText::Awake() {
    if (!key.empty()) setKey(key);
}

void PrivacyLocalizedText::setKey(const std::string& k) {
    if (auto* text = gameObject().GetComponent<engine::Text>()) {
        text->text = PrivacyLocalizator::GetTextValue(k);
        // Read after GetTextValue, because the first such call is what chooses activeLanguage;
        // read earlier, the tag could belong to another language than the text.
        text->language = PrivacyLocalizator::TextLanguage(PrivacyLocalizator::activeLanguage);
    }
}

}  // namespace privacy
