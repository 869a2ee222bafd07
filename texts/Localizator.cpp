/*
 * Turns the compiled-in rows of text into one lookup table per language and answers the class's
 * queries from them. The first query that needs a table runs Build, which walks TextRows once and
 * feeds each row to Add for English and again for Russian; later queries reuse the result, which
 * stays constant. Text and picture lookups both go through Lookup, differing in the map they
 * search and in whether the language is passed in or read from activeLanguage. The riddle words
 * and the device language check bypass the tables and work from constants and the given code
 * alone.
 */
#include "texts/Localizator.h"

#include "texts/TextTable.h"

#include "engine/core/Log.h"

#include <map>

namespace game {
namespace {

using TextMap = std::map<std::string, std::string, std::less<>>;

// One language's share of the data. Add keeps texts and order in step: a key enters order only
// when it was new in texts, so order holds each key once.
struct LanguageTable {
    // Sorted by key, so its iteration order is not the table's order. The transparent std::less<>
    // lets find take a string_view without building a std::string for each lookup.
    TextMap texts;
    // The keys in the sequence in which the rows were read, kept apart because the map sorts them;
    // Keys hands out a copy of this list.
    std::vector<std::string> order;
    // Picture names by key, a separate map from the texts: the same key could stand in both
    // without a clash, and Keys does not report the ones here.
    TextMap sprites;
};

// Holds an entry for each language that Build touches, at present ENG and RUS. A new enumerator
// without an entry here makes TableOf return null, and lookups in it give an empty string.
struct Tables {
    std::map<Language, LanguageTable> byLanguage;
};

// Files one text under its key. Since emplace leaves an existing entry untouched, of two rows with
// the same key the earlier one wins and the later one changes neither texts nor order.
void Add(LanguageTable& table, std::string_view key, std::string_view text) {
    auto [it, added] = table.texts.emplace(std::string(key), std::string(text));
    if (!added) {
        // A repeated row would silently shadow a text; keep the first and say so.
        engine::Log::Errorf("[Localizator] key \"{}\" appears twice in the text table; the first text is kept", key);
        return;
    }
    table.order.push_back(it->first);
}

// Fills both languages in the same pass, so they end up with the same keys in the same order. A
// key that is repeated in the rows is reported twice, once for each language.
Tables Build() {
    Tables t;
    // operator[] creates the empty table. The reference stays valid when the next line inserts the
    // second language, because inserting into a std::map does not move its existing elements.
    auto& eng = t.byLanguage[Language::ENG];
    auto& rus = t.byLanguage[Language::RUS];
    for (const TextRow& row : TextRows()) {
        Add(eng, row.key, row.eng);
        Add(rus, row.key, row.rus);
    }
    // The start screen background; scenes register pictures under these names.
    eng.sprites.emplace("start_back", "Sprites/Main/bg_statscreen");
    // The same key must be added for each language, because Lookup does not fall back from one
    // language to the other. With RUS active "start_back" gives "Sprites/bg_statscreen", with ENG
    // it gives "Sprites/Main/bg_statscreen".
    rus.sprites.emplace("start_back", "Sprites/bg_statscreen");
    return t;
}

// The function-local static runs Build on the first call and never again, so pointers into the
// tables stay good from one call to the next.
const Tables& Get() {
    static const Tables tables = Build();
    return tables;
}

// Uses find rather than operator[], which would need a mutable map and would add an empty table
// for an unknown language. Callers must check for null; the pointer refers to the shared tables
// and is not theirs to free.
const LanguageTable* TableOf(Language language) {
    const auto& all = Get().byLanguage;
    const auto it = all.find(language);
    return it == all.end() ? nullptr : &it->second;
}

// Shared by the three public getters; sprite picks the map and the wording of the warnings. Both
// kinds of failure end in an empty string, so only the log tells a missing language from a missing
// key. An entry that exists but is empty is returned without a warning.
std::string Lookup(Language language, std::string_view key, bool sprite) {
    const std::string_view what = sprite ? "picture" : "text";
    const LanguageTable* table = TableOf(language);
    // The language is logged as a number here, since LanguageName would give just "?" for a value
    // outside the enumeration.
    if (!table) {
        engine::Log::Warningf("[Localizator] no {} table for language {}; \"{}\" gives nothing", what,
                              static_cast<int32_t>(language), key);
        return {};
    }
    const TextMap& map = sprite ? table->sprites : table->texts;
    const auto it = map.find(key);
    if (it == map.end()) {
        engine::Log::Warningf("[Localizator] no {} for key \"{}\" in {}", what, key, LanguageName(language));
        return {};
    }
    // Returns a copy, so the caller can fill in "{0}" or change the case without touching the
    // shared table.
    return it->second;
}

}  // namespace

// Reads activeLanguage at the moment of the call. A string fetched earlier keeps its old language
// after a switch until it is fetched again.
std::string Localizator::GetTextValue(std::string_view key) { return Lookup(activeLanguage, key, false); }

std::string Localizator::GetTextValue(Language language, std::string_view key) { return Lookup(language, key, false); }

std::string Localizator::GetSpriteValue(std::string_view key) { return Lookup(activeLanguage, key, true); }

// Looks at the first two letters and at what follows them, so the region does not matter: "RU_ua"
// gives RUS, while "run" gives ENG because its third character is neither '-' nor '_'. An empty or
// one-letter code also gives ENG.
Language Localizator::LanguageForDevice(std::string_view code) {
    // Lowers ASCII letters only and does not depend on the C locale, so the result is the same
    // whatever the device's settings are.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // The order of the tests matters: the size is checked before code[0] and code[1] are read, and
    // code[2] is read only when the size is not 2 and therefore at least 3.
    const bool russian = code.size() >= 2 && lower(code[0]) == 'r' && lower(code[1]) == 'u' &&
                         (code.size() == 2 || code[2] == '-' || code[2] == '_');
    return russian ? Language::RUS : Language::ENG;
}

// Returns a copy of the order list, which holds text keys and no picture keys. Unlike the lookups
// it logs nothing for an unknown language.
std::vector<std::string> Localizator::Keys(Language language) {
    const LanguageTable* table = TableOf(language);
    return table ? table->order : std::vector<std::string>{};
}

// Any value other than RUS gets the English word, so an unknown language does not produce an empty
// result here as it does in Lookup.
std::string_view Localizator::MistakeWord(Language language) {
    return language == Language::RUS ? kMistakeWord.rus : kMistakeWord.eng;
}

// Follows the same rule as MistakeWord: Russian for RUS, English for anything else.
std::string_view Localizator::BackWord(Language language) {
    return language == Language::RUS ? kBackWord.rus : kBackWord.eng;
}

}  // namespace game
