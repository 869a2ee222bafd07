#pragma once
// The privacy windows' own text table: 32 languages, keys "PrivacyPolicy.*". The language
// is chosen from the device once per process, at the first GetTextValue. Main thread only.
#include <cstdint>
#include <map>
#include <string>

namespace privacy {

class PrivacyLocalizator {
public:
    enum class Language : int32_t {
        English = 0, Russian = 1, Azerbaidjan = 2, Arabic = 3, Vengerski = 4, Vietnam = 5, Greek = 6,
        Ivrit = 7, Indonesian = 8, Spanish = 9, Italian = 10, ChineeseSimplified = 11, Korean = 12,
        Latvian = 13, Litva = 14, Germany = 15, Niderland = 16, Polish = 17, Portuguese = 18,
        Romanian = 19, Serbian = 20, Slovenia = 21, Thai = 22, Turkish = 23, French = 24, Hindi = 25,
        Horvatski = 26, Czhech = 27, Sweden = 28, Estonian = 29, Japan = 30, ChineseTraditional = 31,
    };

    static inline Language activeLanguage = Language::English;
    static inline bool LanguageDefined = false;

    // The text in the active language (chosen on first use); empty, with an error line, when
    // the key is missing.
    static std::string GetTextValue(const std::string& key);
    // The text in `lang`, leaving the active language alone.
    static std::string GetTextValueForLanguage(const std::string& key, Language lang);

    // The device's language tag ("uk", "zh-hant"), read at the first GetTextValue; the host
    // sets it once at launch.
    static void SetDeviceLocale(std::string locale);
    // The table's language for a device language tag.
    static Language LanguageForDevice(const std::string& locale);
    // A language tag for the text widgets (font, script and direction): "ar", "zh-Hant", ...
    static std::string TextLanguage(Language lang);
    // Forgets the choice, as a new process would (tests).
    static void ResetChoice();

    // The whole table, built once.
    static const std::map<Language, std::map<std::string, std::string>>& Table();

private:
    static inline std::string _deviceLocale = "en";
};

}  // namespace privacy
