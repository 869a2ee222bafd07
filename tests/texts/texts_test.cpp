/*
 * Checks the two-language text table as data, then the lookups into it, the upper-casing, and the
 * components that put texts and pictures on screen. The table tests mostly walk Localizator::Keys
 * or the quest types and name the language in each lookup. Other tests set
 * Localizator::activeLanguage, which is shared by the whole process, so they use the TextsTest
 * fixture to put it back to English. The widget tests build a new Engine for each case, set up the
 * components before the first Frame, and read the result after it.
 */
#include "quests/TaskType.h"
#include "texts/LocalizedImage.h"
#include "texts/LocalizedText.h"
#include "texts/Localizator.h"
#include "texts/UpperCase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using game::Language;
using game::Localizator;

namespace {

// Step handed to Engine::Frame. The widget tests need a frame to run, not a certain amount of time
// to pass.
constexpr double kFrame = 1.0 / 60.0;
// The loops that check both columns go through this list, so a further language is covered by them
// only once it is added here.
constexpr Language kLanguages[] = {Language::ENG, Language::RUS};

// Every test leaves the class-wide language as a fresh process has it.
struct TextsTest : ::testing::Test {
    // GoogleTest runs this even after a failed ASSERT has ended the test body, so a test may
    // change the language and return early without affecting the next one.
    void TearDown() override { Localizator::activeLanguage = Language::ENG; }
};

// True at the first two-byte Cyrillic letter in UTF-8 text: "Да" begins with 0xD0 and matches at
// once. Quote marks do not count, as « begins with 0xC2 and “ with 0xE2, so English texts may
// contain either kind.
bool HasCyrillic(std::string_view s) {
    // A lead byte needs a byte after it, so the last one is not examined. Writing i + 1 < size()
    // also keeps an empty string from wrapping around, as size() - 1 would.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0xD0 || b == 0xD1) return true;  // lead bytes of U+0400..U+047F
    }
    return false;
}

// How often `word` stands as a whole word in `text`, punctuation around it ignored (as the
// word hit regions of a Text widget match it).
int WordCount(std::string_view text, std::string_view word) {
    // Splits on whitespace and compares one piece at a time with exact case, so a `word` that
    // itself contains a space would never be counted.
    std::istringstream in{std::string(text)};
    int n = 0;
    for (std::string w; in >> w;)
        if (engine::TrimPunctuation(w) == word) ++n;
    return n;
}

// Puts a caption in the quote marks the quest texts use for that language: “RATE” in English,
// «ОЦЕНИТЬ» in Russian. Searching with the marks included keeps a caption from matching inside a
// longer word.
std::string Quoted(Language language, std::string_view text) {
    return language == Language::RUS ? "«" + std::string(text) + "»" : "“" + std::string(text) + "”";
}

}  // namespace

// ------------------------------------------------------------------ the table

TEST_F(TextsTest, BothLanguagesCarryTheSame207KeysInTableOrder) {
    const auto eng = Localizator::Keys(Language::ENG);
    const auto rus = Localizator::Keys(Language::RUS);
    // Fatal on a mismatch, because the fixed indices and front() and back() below rely on the
    // size.
    ASSERT_EQ(eng.size(), 207u);
    // Compares contents and order together, so the uniqueness check on the English keys holds for
    // the Russian ones as well.
    EXPECT_EQ(rus, eng);
    EXPECT_EQ(std::set<std::string>(eng.begin(), eng.end()).size(), 207u) << "a key appears twice";
    EXPECT_EQ(eng.front(), "EntryGift.Title");
    // The border between the two parts of the table: interface keys fill indices 0 to 50, and the
    // remaining 156 entries start at 51. The pinned table in quoted_texts_test.cpp relies on the
    // same border.
    EXPECT_EQ(eng[50], "Tutorial 9");
    EXPECT_EQ(eng[51], "DescriptionClick_Money");
    EXPECT_EQ(eng.back(), "AnswerClick_OkTutor");
}

// Builds each key from a prefix and the enumerator's name, as in "Description" + "Click_Money", so
// a quest type added without its texts fails here by name. The cast from int expects the
// enumerators to run from 0 to kTaskTypeCount - 1 without gaps.
TEST_F(TextsTest, EveryQuestTypeHasARiddleHintAndAnswerInBothLanguages) {
    for (int v = 0; v < game::kTaskTypeCount; ++v) {
        const std::string name = game::TaskTypeName(static_cast<game::TaskType>(v));
        for (const char* prefix : {"Description", "Advice", "Answer"}) {
            const std::string key = prefix + name;
            for (Language language : kLanguages) {
                const std::string text = Localizator::GetTextValue(language, key);
                EXPECT_FALSE(text.empty()) << key << " in " << game::LanguageName(language);
                // The one row the table leaves as a dash.
                if (text == "-") {
                    // A dash is accepted for this key in English only; anywhere else it counts as
                    // a text not filled in.
                    EXPECT_TRUE(key == "AnswerClick_NoAdvice" && language == Language::ENG)
                        << key << " in " << game::LanguageName(language);
                }
            }
        }
    }
}

TEST_F(TextsTest, EveryTextIsFilledInTheRightScript) {
    // Rows that are deliberately the same in both columns: enumerator names and a sum.
    const std::set<std::string> same{"AdviceShake_Tutor",           "AnswerShake_Tutor",
                                     "AdviceTrigger_Tutor",         "AnswerTrigger_Tutor",
                                     "AdviceClick_RedPortalTutor",  "AnswerClick_RedPortalTutor",
                                     "DescriptionTrigger_Tutor"};
    // The English key list serves both columns, since an earlier test requires the two lists to be
    // equal.
    for (const auto& key : Localizator::Keys(Language::ENG)) {
        const std::string eng = Localizator::GetTextValue(Language::ENG, key);
        const std::string rus = Localizator::GetTextValue(Language::RUS, key);
        EXPECT_FALSE(eng.empty()) << key;
        EXPECT_FALSE(rus.empty()) << key;
        EXPECT_FALSE(HasCyrillic(eng)) << key << ": " << eng;
        // Rows in `same` must match exactly, and all others need at least one Cyrillic letter in
        // Russian. Translating one of the listed rows therefore means taking its key out of the
        // set.
        if (same.count(key)) {
            EXPECT_EQ(rus, eng) << key;
        } else {
            EXPECT_TRUE(HasCyrillic(rus)) << key << ": " << rus;
        }
    }
}

// Pins a sample of rows with the language given in each case, including the ones easiest to
// damage: a trailing space, the {0} placeholder, nested quote marks and the lone dash.
TEST_F(TextsTest, QuotedTextsAreExact) {
    struct Case {
        Language language;
        const char* key;
        const char* text;
    } cases[] = {
        {Language::ENG, "open_to", "WILL BE RELEASED IN: "},
        {Language::RUS, "open_to", "ОТКРОЕТСЯ ЧЕРЕЗ: "},
        {Language::ENG, "procentComplete", "You are one of {0}% players who completed this quest"},
        {Language::RUS, "procentComplete", "Ты попал в {0}% игроков, которые прошли этот квест"},
        {Language::RUS, "yes", "ДА"},
        {Language::RUS, "no", "Нет"},
        {Language::ENG, "no", "No"},
        {Language::ENG, "rate_text", "Good game! and how do you rate the game?"},
        {Language::ENG, "Tutorial 0", "Greetings, Genius! It's time to use your head, tap the “quests” button!"},
        {Language::ENG, "Tutorial 5",
         "You will often need to think and solve the riddles, but you will definetely succeed, Good luck, genius!"},
        {Language::ENG, "DescriptionClick_RedPortal", "Red portal is hiding somewhere, find it and tap it"},
        {Language::ENG, "AnswerClick_RedPortal", "Open the ads window, there will be a red portal"},
        {Language::ENG, "AdviceClick_NoAdvice", "Press the “Hint” button and then press “No”"},
        {Language::ENG, "AnswerClick_NoAdvice", "-"},
        {Language::ENG, "DescriptionShake_Tutor", "AAAAAH, earthquake"},
        {Language::RUS, "AnswerShake_Tutor", "Shake_Tutor"},
        {Language::RUS, "DescriptionTrigger_Tutor", "4+4= ?"},
        {Language::ENG, "DescriptionClick_RedPortalTutor", "Find the red portal"},
        {Language::ENG, "AdviceClick_OkTutor", "You pressed «Yes» and that means that quest is complete"},
        {Language::ENG, "DescriptionClick_TaskYes", "Is the quest complete?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localizator::GetTextValue(c.language, c.key), c.text) << c.key << " in " << game::LanguageName(c.language);
    // The tutorial quest Click_OkTutor shares its riddle, hint and answer with Click_TaskYes, so
    // rewording one set without the other fails in that language.
    for (Language language : kLanguages)
        for (const char* p : {"Description", "Advice", "Answer"})
            EXPECT_EQ(Localizator::GetTextValue(language, std::string(p) + "Click_OkTutor"),
                      Localizator::GetTextValue(language, std::string(p) + "Click_TaskYes"))
                << p << " in " << game::LanguageName(language);
}

// What the detectors and the player look for must be written into the quest texts exactly.
TEST_F(TextsTest, QuestTextsCarryTheWordsAndCaptionsThePlayerMustFind) {
    for (Language language : kLanguages) {
        // Looks up in the loop's language rather than the active one, which stays English during
        // both passes.
        const auto text = [&](std::string_view key) { return Localizator::GetTextValue(language, key); };
        const std::string lang(game::LanguageName(language));

        // The count must be exactly one: with none the player has no word to tap, and with two the
        // target would be ambiguous.
        EXPECT_EQ(WordCount(text("DescriptionClick_WordMistake"), Localizator::MistakeWord(language)), 1) << lang;
        EXPECT_EQ(WordCount(text("DescriptionClick_Back"), Localizator::BackWord(language)), 1) << lang;
        // The word is looked up through its own key and then searched for in the answer, so
        // changing either text alone breaks the match.
        EXPECT_NE(text("AnswerClick_WordPortal").find(Quoted(language, text(Localizator::PortalWordKey))),
                  std::string::npos)
            << lang;
        EXPECT_NE(text("AnswerClick_WordPalm").find(Quoted(language, text(Localizator::HandWordKey))), std::string::npos)
            << lang;

        // Pairs a quest text with the button caption it must quote. "AdviceClick_NoAdvice" appears
        // twice because it names two buttons, “Hint” and “No” in English.
        struct Caption {
            const char* textKey;
            const char* captionKey;
        } captions[] = {
            {"AnswerClick_MoreGames", "MoreGames"}, {"AnswerClick_RateGames", "Rate"}, {"AnswerClick_RateFive", "Rate"},
            {"AdviceClick_NoAdvice", "Advice"},     {"AdviceClick_NoAdvice", "no"},    {"AnswerClick_NoAds", "no"},
        };
        for (const auto& c : captions)
            EXPECT_NE(text(c.textKey).find(Quoted(language, text(c.captionKey))), std::string::npos)
                << c.textKey << " should quote the caption of " << c.captionKey << " in " << lang;
    }
    // The overloads without an argument follow the active language, so it is switched here;
    // TearDown puts it back.
    Localizator::activeLanguage = Language::RUS;
    EXPECT_EQ(Localizator::MistakeWord(), "ашибка");
    EXPECT_EQ(Localizator::BackWord(), "Назад");
}

// ------------------------------------------------------------------ lookups

TEST_F(TextsTest, LookupsFollowTheActiveLanguageAndMatchKeysByExactCase) {
    // Includes pairs of keys that differ only in case. In English "later" gives "LATER" and
    // "Later" gives "Later", so a lookup that ignored case would fail one of them.
    struct Case {
        Language language;
        const char* key;
        const char* text;
    } cases[] = {
        {Language::ENG, "Advice", "Hint"},    {Language::RUS, "Advice", "Подсказка"},
        {Language::ENG, "CLose", "Close"},    {Language::ENG, "Close", "Close"},
        {Language::ENG, "later", "LATER"},    {Language::ENG, "Later", "Later"},
        {Language::RUS, "Later", "Позже"},    {Language::RUS, "logo3", "порталы"},
    };
    for (const auto& c : cases) {
        Localizator::activeLanguage = c.language;
        EXPECT_EQ(Localizator::GetTextValue(c.key), c.text) << c.key << " in " << game::LanguageName(c.language);
    }

    Localizator::activeLanguage = Language::ENG;
    for (const char* missing : {"close", "advice", "Tutorial 10", ""}) {
        // A new capture for each key keeps the count below to the warnings of this one lookup.
        engine::LogCapture log;
        EXPECT_EQ(Localizator::GetTextValue(missing), "") << missing;
        const auto lines = log.Lines();
        // Fatal because lines[0] is read next. Exactly one line also means that a missing key is
        // not reported twice.
        ASSERT_EQ(lines.size(), 1u) << missing;
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
        EXPECT_NE(lines[0].text.find("\"" + std::string(missing) + "\""), std::string::npos) << lines[0].text;
    }

    engine::LogCapture log;
    // A value outside the two languages has no column to read. The lookup must still return an
    // empty text and log once, even though the key itself exists.
    Localizator::activeLanguage = static_cast<Language>(7);
    EXPECT_EQ(Localizator::GetTextValue("Advice"), "");
    EXPECT_EQ(log.Count("[Localizator]"), 1u);
}

TEST_F(TextsTest, DeviceLanguageRussianChoosesRussianAndEveryOtherEnglish) {
    // The language part must be exactly "ru" in either case, alone or followed by '-' or '_' and a
    // region. "rus" shows that matching the first two letters is not enough, and "r" covers a code
    // that is too short.
    struct Case {
        const char* device;
        Language language;
    } cases[] = {
        {"ru", Language::RUS}, {"RU", Language::RUS}, {"ru-RU", Language::RUS}, {"ru_UA", Language::RUS},
        {"de", Language::ENG}, {"en", Language::ENG}, {"uk", Language::ENG},    {"", Language::ENG},
        {"r", Language::ENG},  {"rus", Language::ENG},
    };
    for (const auto& c : cases) EXPECT_EQ(Localizator::LanguageForDevice(c.device), c.language) << c.device;
}

TEST_F(TextsTest, PictureTableGivesTheStartBackgroundPerLanguageAndNothingForAMissingKey) {
    // Relies on English being active when the test begins, which TearDown ensures after the other
    // tests of this fixture.
    EXPECT_EQ(Localizator::GetSpriteValue("start_back"), "Sprites/Main/bg_statscreen");
    Localizator::activeLanguage = Language::RUS;
    EXPECT_EQ(Localizator::GetSpriteValue("start_back"), "Sprites/bg_statscreen");
    engine::LogCapture log;
    // Picture keys are case-sensitive like text keys: "start_back" exists and "Start_back" does
    // not, and the log must name the key that was asked for.
    EXPECT_EQ(Localizator::GetSpriteValue("Start_back"), "");
    EXPECT_TRUE(log.Contains("\"Start_back\""));
}

// ------------------------------------------------------------------ upper case

TEST(UpperCaseTest, UpperCasesLatinAndCyrillicAndCopiesEverythingElse) {
    // Many cases break a simple "subtract a fixed offset" rule. "ß" becomes two letters, "ÿ" maps
    // to U+0178 far from its neighbours, "ǆ" lies two code points above its capital, and "ı"
    // shrinks from two bytes to one, so the output cannot be assumed to match the input's length.
    // In the stray-byte row the literals are split because "\xFFb" would be read as one longer hex
    // escape.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Позже", "ПОЗЖЕ"},
        {"ёж", "ЁЖ"},
        {"ещё игры", "ЕЩЁ ИГРЫ"},
        {"Later", "LATER"},
        {"quests, {0}% 1-2!", "QUESTS, {0}% 1-2!"},
        {"straße", "STRASSE"},
        {"ÿ élan çà", "Ÿ ÉLAN ÇÀ"},
        {"Łódź żółć", "ŁÓDŹ ŻÓŁĆ"},
        {"ıi", "II"},
        {"șțǆ", "ȘȚǄ"},
        {"ґанок їжак ўсё", "ҐАНОК ЇЖАК ЎСЁ"},
        {"ӂӏ", "ӁӀ"},
        {"tiếng việt", "TIẾNG VIỆT"},
        {"«Да» — ✓ 👍", "«ДА» — ✓ 👍"},
        {"a\xFF" "b\xD0", "A\xFF" "B\xD0"},  // stray bytes pass through
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::UpperCase(c.in), c.out) << c.in;
}

// ------------------------------------------------------------------ widgets

TEST_F(TextsTest, LocalizedTextFillsItsWidgetOnceWhenTheScreenStarts) {
    // "as designed" is the text the widget holds beforehand. It tells a component that left the
    // widget alone from one that wrote an empty text, which is the difference between the last two
    // cases.
    struct Case {
        Language language;
        const char* key;
        bool toUpper;
        const char* shown;
    } cases[] = {
        {Language::ENG, "Later", true, "LATER"},
        {Language::RUS, "Later", true, "ПОЗЖЕ"},
        {Language::RUS, "Later", false, "Позже"},
        {Language::RUS, "MoreGames", false, "ЕЩЁ ИГРЫ"},
        {Language::ENG, "", true, "as designed"},  // an empty key leaves the widget alone
        {Language::ENG, "close", false, ""},       // a missing key shows as an empty text
    };
    for (const auto& c : cases) {
        // Each case needs its own engine, because the component fills its text only once, when it
        // starts.
        engine::Engine engine;
        Localizator::activeLanguage = c.language;
        auto& obj = engine.CreateObject("Label");
        auto& text = obj.AddComponent<engine::Text>();
        text.text = "as designed";
        auto& localized = obj.AddComponent<game::LocalizedText>();
        localized.key = c.key;
        localized.ToUpper = c.toUpper;
        // The key, ToUpper and the active language are all set before this frame, in which the
        // component starts and writes the text.
        engine.Frame(kFrame);
        EXPECT_EQ(text.text, c.shown) << c.key << " in " << game::LanguageName(c.language);

        // Not refreshed later, not even by a new enable.
        Localizator::activeLanguage = c.language == Language::ENG ? Language::RUS : Language::ENG;
        // Switching the object off and on would run any code tied to enabling. With the other
        // language now active, a refresh would show a different text for the cases whose key
        // exists.
        obj.SetActive(false);
        obj.SetActive(true);
        engine.Frame(kFrame);
        EXPECT_EQ(text.text, c.shown) << c.key << " after a language change";
    }
}

TEST_F(TextsTest, LocalizedImageShowsThePictureOfTheDeviceLanguageAtItsOwnSize) {
    // "de" expects the English picture, the same fallback as for texts. The two pictures differ in
    // both width and height, so a wrong picture or swapped sides shows up in the size checks.
    struct Case {
        const char* device;
        const char* picture;
        engine::Vec2 size;
    } cases[] = {
        {"ru", "bg_ru", {300, 200}},
        {"de", "bg_en", {500, 100}},
        {"en", "bg_en", {500, 100}},
    };
    for (const auto& c : cases) {
        engine::EngineOptions options;
        // The device language goes in through the options, so it must be set before the engine is
        // built from them.
        options.language = c.device;
        engine::Engine engine(std::move(options));
        auto& pictures = engine.Get<engine::UiSystem>().pictures();
        pictures.Register("bg_ru", {300, 200, {}});
        pictures.Register("bg_en", {500, 100, {}});
        // The text language is asked for nothing here: the device decides.
        Localizator::activeLanguage = Language::ENG;

        auto& background = engine.CreateObject("Background");
        auto& rect = background.AddComponent<engine::RectTransform>();
        auto& image = background.AddComponent<engine::Image>();
        // The component sits on a different object from the image and reaches it only through
        // TargetImage, so the test also shows that the two need not share an object.
        auto& localized = engine.CreateObject("Switcher").AddComponent<game::LocalizedImage>();
        localized.TargetImage = &image;
        localized.ruSprite = "bg_ru";
        localized.engSprite = "bg_en";
        engine.Frame(kFrame);

        EXPECT_EQ(image.picture, c.picture) << c.device;
        // The rect was given no size by the test, so these values must come from the registered
        // picture: 300 by 200 for "ru", 500 by 100 for the others.
        EXPECT_FLOAT_EQ(rect.Size().x, c.size.x) << c.device;
        EXPECT_FLOAT_EQ(rect.Size().y, c.size.y) << c.device;
    }
}
