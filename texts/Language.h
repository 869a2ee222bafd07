#pragma once
// The languages of the game's text table.
#include <cstdint>
#include <string_view>

namespace game {

enum class Language : int32_t {
    ENG = 0,
    RUS = 1,
};

// "ENG" / "RUS"; a value outside the enumeration gives "?" (log lines only).
constexpr std::string_view LanguageName(Language language) {
    switch (language) {
        case Language::ENG: return "ENG";
        case Language::RUS: return "RUS";
    }
    return "?";
}

}  // namespace game
