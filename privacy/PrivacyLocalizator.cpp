/*
 * Picks a language from the device locale and looks up privacy texts in it. The locale is split
 * into lower-case subtags, the first of which selects the language. The choice is made at the
 * first GetTextValue call and then kept in activeLanguage, with LanguageDefined marking it as
 * made. The locale therefore has to be set before that call, or be followed by ResetChoice. A
 * lookup that finds nothing logs an error and returns an empty string.
 */
#include "privacy/PrivacyLocalizator.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace privacy {
namespace {

// Splits on the separators of both the "pt-BR" and the "pt_BR.UTF-8" style; the latter gives "pt",
// "br", "utf" and "8". The list starts with one empty part, so front() is valid even for an empty
// locale.
std::vector<std::string> Subtags(const std::string& tag) {
    std::vector<std::string> parts(1);
    // Read as unsigned char because tolower is undefined for negative values, which a plain char
    // may hold.
    for (unsigned char c : tag) {
        if (c == '-' || c == '_' || c == '.' || c == '@')
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(std::tolower(c));
    }
    return parts;
}

}  // namespace

void PrivacyLocalizator::SetDeviceLocale(std::string locale) { _deviceLocale = std::move(locale); }

// Clearing the flag is what makes the next GetTextValue detect the language again; English is only
// a placeholder until then.
void PrivacyLocalizator::ResetChoice() {
    activeLanguage = Language::English;
    LanguageDefined = false;
}

PrivacyLocalizator::Language PrivacyLocalizator::LanguageForDevice(const std::string& locale) {
    const auto tags = Subtags(locale);
    const std::string& l = tags.front();
    // Built once, on the first call. Hebrew and Indonesian appear under both their old codes, "iw"
    // and "in", and their current ones, since a device may report either.
    static const std::map<std::string, Language> direct = {
        {"ru", Language::Russian},    {"uk", Language::Russian},     {"ar", Language::Arabic},
        {"cs", Language::Czhech},     {"nl", Language::Niderland},   {"et", Language::Estonian},
        {"fr", Language::French},     {"de", Language::Germany},     {"el", Language::Greek},
        {"he", Language::Ivrit},      {"iw", Language::Ivrit},       {"id", Language::Indonesian},
        {"in", Language::Indonesian}, {"ja", Language::Japan},       {"ko", Language::Korean},
        {"lv", Language::Latvian},    {"lt", Language::Litva},       {"pl", Language::Polish},
        {"pt", Language::Portuguese}, {"ro", Language::Romanian},    {"sh", Language::Serbian},
        {"sr", Language::Serbian},    {"sl", Language::Slovenia},    {"es", Language::Spanish},
        {"sv", Language::Sweden},     {"th", Language::Thai},        {"tr", Language::Turkish},
        {"vi", Language::Vietnam},
    };
    // Only the language subtag counts here, so "pt-BR" and "pt-PT" give the same result. A code
    // without an entry, such as "it", ends up as English.
    if (auto it = direct.find(l); it != direct.end()) return it->second;
    if (l == "zh") {
        // Only a named script or region tells the two apart; plain Chinese reads English.
        for (size_t i = 1; i < tags.size(); ++i) {
            // The first subtag that matches decides: "zh-Hans-HK" is simplified because "hans"
            // comes before "hk".
            const auto& t = tags[i];
            if (t == "hans" || t == "cn" || t == "sg") return Language::ChineeseSimplified;
            if (t == "hant" || t == "tw" || t == "hk" || t == "mo") return Language::ChineseTraditional;
        }
    }
    return Language::English;
}

std::string PrivacyLocalizator::TextLanguage(Language lang) {
    switch (lang) {
        case Language::English: return "en";
        case Language::Russian: return "ru";
        case Language::Azerbaidjan: return "az";
        case Language::Arabic: return "ar";
        case Language::Vengerski: return "hu";
        case Language::Vietnam: return "vi";
        case Language::Greek: return "el";
        case Language::Ivrit: return "he";
        case Language::Indonesian: return "id";
        case Language::Spanish: return "es";
        case Language::Italian: return "it";
        case Language::ChineeseSimplified: return "zh-Hans";
        case Language::Korean: return "ko";
        case Language::Latvian: return "lv";
        case Language::Litva: return "lt";
        case Language::Germany: return "de";
        case Language::Niderland: return "nl";
        case Language::Polish: return "pl";
        case Language::Portuguese: return "pt";
        case Language::Romanian: return "ro";
        case Language::Serbian: return "sr";
        case Language::Slovenia: return "sl";
        case Language::Thai: return "th";
        case Language::Turkish: return "tr";
        case Language::French: return "fr";
        case Language::Hindi: return "hi";
        case Language::Horvatski: return "hr";
        case Language::Czhech: return "cs";
        case Language::Sweden: return "sv";
        case Language::Estonian: return "et";
        case Language::Japan: return "ja";
        case Language::ChineseTraditional: return "zh-Hant";
    }
    // Reached only by a value outside the cases above, such as a number cast to Language.
    return "en";
}

std::string PrivacyLocalizator::GetTextValue(const std::string& key) {
    if (!LanguageDefined) {
        activeLanguage = LanguageForDevice(_deviceLocale);
        LanguageDefined = true;
    }
    return GetTextValueForLanguage(key, activeLanguage);
}

// Does not touch the detected language, so one text can be read in another language without
// changing the choice. There is no fall back to English when a text is missing.
std::string PrivacyLocalizator::GetTextValueForLanguage(const std::string& key, Language lang) {
    const auto& table = Table();
    auto language = table.find(lang);
    if (language == table.end()) {
        engine::Log::Errorf("PrivacyLocalizator: no texts for language {}", static_cast<int32_t>(lang));
        return {};
    }
    auto text = language->second.find(key);
    if (text == language->second.end()) {
        engine::Log::Errorf("PrivacyLocalizator: key \"{}\" is missing for language {} ({})", key,
                            static_cast<int32_t>(lang), TextLanguage(lang));
        return {};
    }
    return text->second;
}

}  // namespace privacy
