#pragma once
// The built-in policy body in a white scroll view, as both privacy windows show it.
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "privacy/PrivacyLocalizator.h"

namespace scenes {

struct PolicyScroll {
    engine::GameObject* container = nullptr;
    engine::Text* body = nullptr;
};

// A container `name` at (40, 150), 880 wide and `height` high, under `parent`; its content
// grows with the text.
PolicyScroll AddPolicyScroll(engine::GameObject& parent, const char* name, float height,
                             privacy::PrivacyLocalizator::Language language, engine::Color ink);

}  // namespace scenes
