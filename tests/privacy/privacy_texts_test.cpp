/*
 * Checks the privacy texts from the stored table to the widget on screen: how a device locale
 * picks a language, what a lookup gives for a present or an absent key, how backslash escapes are
 * decoded, and how the component writes its text and language code into a Text. PrivacyLocalizator
 * keeps the chosen language and the device locale as static state, so a choice made in one test
 * would carry over into the next. Tests that depend on the choice hold a FreshChoice, created
 * before the first lookup because that lookup fixes the language.
 */
#include "privacy/PrivacyLocalizator.h"
#include "privacy/PrivacyLocalizedText.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "privacy/Unescape.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <set>

using privacy::PrivacyLocalizator;
using Lang = PrivacyLocalizator::Language;

namespace {
// Clears the choice at both ends of its scope, so a test that leaves early on a failed ASSERT
// still hands on an undecided language and an English device.
struct FreshChoice {
    explicit FreshChoice(const char* device) {
        PrivacyLocalizator::ResetChoice();
        PrivacyLocalizator::SetDeviceLocale(device);
    }
    ~FreshChoice() {
        PrivacyLocalizator::ResetChoice();
        PrivacyLocalizator::SetDeviceLocale("en");
    }
};
}  // namespace

TEST(PrivacyLocalizator, HoldsEveryKeyOfEveryLanguageWithItsMarkup) {
    const auto& table = PrivacyLocalizator::Table();
    ASSERT_EQ(table.size(), 32u);
    // The name counts keys, not languages: the seven languages listed here have nine keys and the
    // other 25 have six.
    const std::set<Lang> nine = {Lang::English, Lang::Russian, Lang::Spanish, Lang::Italian,
                                 Lang::Germany, Lang::Portuguese, Lang::French};
    size_t texts = 0;
    for (int i = 0; i < 32; ++i) {
        const auto lang = static_cast<Lang>(i);
        SCOPED_TRACE(PrivacyLocalizator::TextLanguage(lang));
        ASSERT_TRUE(table.count(lang));
        const auto& keys = table.at(lang);
        EXPECT_EQ(keys.size(), nine.count(lang) ? 9u : 6u);
        texts += keys.size();
        for (auto& [key, text] : keys) EXPECT_FALSE(text.empty()) << key;
        if (lang != Lang::Russian) {
            const auto& line = keys.at("PrivacyPolicy.PolicyText");
            EXPECT_NE(line.find("<i><b>"), std::string::npos) << line;
            EXPECT_NE(line.find("</b></i>"), std::string::npos) << line;
        }
        if (lang != Lang::English) {  // a translation, not the English sentence
            EXPECT_NE(keys.at("PrivacyPolicy.LostIntenetConnection"),
                      table.at(Lang::English).at("PrivacyPolicy.LostIntenetConnection"));
        }
    }
    // 7 * 9 + 25 * 6 = 63 + 150 = 213, so a key added to or dropped from one language shows up
    // here too.
    EXPECT_EQ(texts, 213u);
}

TEST(PrivacyLocalizator, ChoosesTheLanguageFromTheDeviceOnce) {
    struct Case {
        const char* device;
        Lang expected;
    } cases[] = {{"uk", Lang::Russian},   {"ru_RU.UTF-8", Lang::Russian},   {"it", Lang::English},
                 {"tr", Lang::Turkish},   {"hu", Lang::English},            {"hi", Lang::English},
                 {"zh", Lang::English},   {"zh-Hant", Lang::ChineseTraditional}, {"zh_TW", Lang::ChineseTraditional},
                 {"zh-CN", Lang::ChineeseSimplified}, {"iw", Lang::Ivrit},   {"he", Lang::Ivrit},
                 {"sh", Lang::Serbian},   {"pt-BR", Lang::Portuguese},      {"xx", Lang::English},
                 {"", Lang::English}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.device);
        FreshChoice fresh(c.device);
        // The returned text is ignored; the lookup is made because it triggers the choice that the
        // next two checks read.
        PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply");
        EXPECT_EQ(PrivacyLocalizator::activeLanguage, c.expected);
        EXPECT_TRUE(PrivacyLocalizator::LanguageDefined);
    }
    FreshChoice fresh("tr");
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply"), "Kabul et");
    PrivacyLocalizator::SetDeviceLocale("ru");  // a change while running waits for the next start
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply"), "Kabul et");
}

TEST(PrivacyLocalizator, AMissingKeyIsEmptyWithAnErrorAndNeverEnglish) {
    FreshChoice fresh("pl");
    engine::LogCapture log;
    // Polish is outside the nine-key set and has no text for this key. The result is an empty
    // string plus a log entry naming the key, with no fallback to the English text.
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Decline"), "");
    EXPECT_TRUE(log.Contains("PrivacyPolicy.Decline"));
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply"), "Akceptuję");
    EXPECT_EQ(PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Apply", Lang::Italian), "Accetta");
    EXPECT_EQ(PrivacyLocalizator::activeLanguage, Lang::Polish);  // the for-language form changes nothing
    EXPECT_EQ(PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Nope", Lang::English), "");
}

TEST(UnescapeText, RemovesEscapesByTheRegularExpressionRules) {
    // Surrogate pairs join into one character before encoding: D83D and DE00 give 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, which is F0 9F 98 80 in UTF-8.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(one\ntwo)", "one\ntwo"},
        {R"(\r\t\f\v\a\e)", "\r\t\f\v\a\x1b"},
        {R"(\x41\u00e9\u0416)", "A\xC3\xA9\xD0\x96"},
        {R"(\uD83D\uDE00!)", "\xF0\x9F\x98\x80!"},
        {R"(\uDB40\uDC41)", "\xF3\xA0\x81\x81"},  // a plane-14 character: every bit of the lead byte counts
        {R"(back\\slash \" \q \<b\>)", "back\\slash \" q <b>"},
        {"plain <i>rich</i>", "plain <i>rich</i>"},
        // Unreadable escapes leave the whole text as it came.
        {R"(bad \x4 hex)", R"(bad \x4 hex)"},
        {R"(short \u12)", R"(short \u12)"},
        {R"(lone \uD83D and \n)", R"(lone \uD83D and \n)"},
        {"ends with \\", "ends with \\"},
    };
    for (auto& c : cases) EXPECT_EQ(privacy::UnescapeText(c.in), c.out) << c.in;
}

TEST(PrivacyLocalizedText, PutsItsKeysTextIntoTheWidgetWithTheLanguagesFont) {
    FreshChoice fresh("ar");
    engine::Engine engine;
    auto& obj = engine.CreateObject("Label");
    // The object is switched off while it is put together, so the key is already set when
    // activation makes the component write its text.
    obj.SetActive(false);
    auto& text = obj.AddComponent<engine::Text>();
    obj.AddComponent<privacy::PrivacyLocalizedText>().key = "PrivacyPolicy.Apply";
    obj.SetActive(true);
    EXPECT_EQ(text.text, "قبول");
    EXPECT_EQ(text.language, "ar");
    // This object is active from the start and its component has no key, so the text set
    // beforehand must survive.
    auto& empty = engine.CreateObject("NoKey");
    auto& untouched = empty.AddComponent<engine::Text>();
    untouched.text = "kept";
    empty.AddComponent<privacy::PrivacyLocalizedText>();
    EXPECT_EQ(untouched.text, "kept");
}
