#pragma once
// The built-in privacy policy of the game (remote configuration may replace it).
#include "privacy/PrivacyLocalizator.h"

#include <string>

namespace privacy {

// The policy in Russian for the Russian table, in English for every other language.
std::string BuiltInPolicy(PrivacyLocalizator::Language language);

}  // namespace privacy
