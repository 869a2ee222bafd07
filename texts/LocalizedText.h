#pragma once
// Puts a text of the game's table into the Text widget of its own object.
#include "engine/core/Object.h"

#include <string>

namespace game {

class LocalizedText : public engine::Component {
public:
    bool ToUpper = false;  // upper-case the text (Latin and Cyrillic rules)
    std::string key;       // text key; empty leaves the widget as designed

    // Once, when the screen starts: the text of `key` in the active language goes into the
    // widget. A later change of language does not refresh it.
    void Start() override;
};

}  // namespace game
