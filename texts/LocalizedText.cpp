/*
 * Fetches one text by key in the active language when the component starts, upper-cases it if
 * asked, and writes it into the Text widget on the same object. The active language must be set
 * before Start runs, since the text is fetched just once.
 */
#include "texts/LocalizedText.h"

#include "texts/Localizator.h"
#include "texts/UpperCase.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizedText::Start() {
    // Leaves before the widget is looked for, so an object with an empty key needs no Text and
    // causes no warning.
    if (key.empty()) return;
    auto* widget = gameObject().GetComponent<engine::Text>();
    if (!widget) {
        engine::Log::Warningf("[Localizator] \"{}\" has no Text for key \"{}\"", gameObject().Path(), key);
        return;
    }
    // For a key the table lacks this is an empty string, which then replaces whatever the widget
    // showed before; Localizator logs the warning. A "{0}" in the text is copied as it stands.
    std::string value = Localizator::GetTextValue(key);
    // value is not read again after this line, so in the plain case its buffer can be moved into
    // the widget instead of copied.
    widget->text = ToUpper ? UpperCase(value) : std::move(value);
}

}  // namespace game
