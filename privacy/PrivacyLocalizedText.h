#pragma once
// Puts one privacy text into the text widget on the same object.
#include "engine/core/Object.h"

#include <string>

namespace privacy {

class PrivacyLocalizedText : public engine::Component {
public:
    std::string key;  // scene setting
    void Awake() override;
    // Shows the text of `k` (the key itself is not kept).
    void setKey(const std::string& k);
};

}  // namespace privacy
