#pragma once
// The game's text table (English and Russian, 207 keys each) and its one-key picture
// table. Class-wide and read-only apart from the active language; the tables are built
// on first use. Main thread only (the active language is a plain field).
#include "texts/Language.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Localizator {
public:
    Localizator() = delete;

    // The language of every lookup without an explicit one. The splash and the start
    // screen set it from the device language; until then it is ENG.
    static inline Language activeLanguage = Language::ENG;

    // The text of `key` (case-sensitive) in the active language. A key or language that
    // the table lacks gives "" and a warning line; never throws. "{0}" is left for the caller.
    static std::string GetTextValue(std::string_view key);
    // The same in a given language, leaving the active one alone.
    static std::string GetTextValue(Language language, std::string_view key);

    // The picture name of `key` in the active language, "" (no picture) with a warning
    // when the table lacks it.
    static std::string GetSpriteValue(std::string_view key);

    // RUS for a Russian device language ("ru", "ru-RU", "ru_RU", any case), ENG otherwise.
    static Language LanguageForDevice(std::string_view deviceLanguage);

    // Every key of `language`'s table, in table order (empty for an unknown language).
    static std::vector<std::string> Keys(Language language);

    // The misspelt word of the Click_WordMistake riddle, as it stands in that riddle.
    static std::string_view MistakeWord(Language language);
    static std::string_view MistakeWord() { return MistakeWord(activeLanguage); }
    // The word of the Click_Back riddle that the player taps, as it stands in that riddle.
    static std::string_view BackWord(Language language);
    static std::string_view BackWord() { return BackWord(activeLanguage); }

    // Keys of the title words: the hand word (Click_WordPalm rubs it) and the portal word
    // (Click_WordPortal taps it); "logo2" is the word between them.
    static constexpr std::string_view HandWordKey = "logo1";
    static constexpr std::string_view PortalWordKey = "logo3";
};

}  // namespace game
