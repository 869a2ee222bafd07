// Every interface text and every quest text the screens and the quest panel quote, pinned in
// both languages: a reworded caption breaks the quests that tell the player what to press.
#include "texts/Localizator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using game::Language;
using game::Localizator;

namespace {

// One row of the table: a key and the exact text expected for it in each language. The pointers
// refer to string literals, which live as long as the program, so the rows need no ownership and
// the table can be constexpr.
struct Pinned {
    // Letter case counts: "CLose" and "Close" are separate rows, and so are "later" and "Later",
    // whose English texts differ as "LATER" and "Later".
    const char* key;
    // Compared in full, so spaces, punctuation and quote marks matter. "WILL BE RELEASED IN: "
    // keeps its trailing space, and "{0}" stays in place because the lookup returns the template
    // before any number is put in.
    const char* eng;
    const char* rus;
};

// The order of the first 51 rows is part of the test: row i must hold the key that
// Localizator::Keys returns at index i, from "EntryGift.Title" at 0 to "Tutorial 9" at 50. A new
// interface text therefore needs its row at the matching index, and the count 51 raised in the
// test below. The 21 quest rows after them are looked up by key alone, so their order is free.
constexpr Pinned kPinned[] = {
    {"EntryGift.Title", "Welcome gift", "Приветственный подарок"},
    {"EntryGift.Get", "Get", "Забрать"},
    {"Start", "Arcade", "Аркада"},
    {"MoreGames", "MORE GAMES", "ЕЩЁ ИГРЫ"},
    {"Rate", "RATE", "ОЦЕНИТЬ"},
    {"yes", "YES", "ДА"},
    {"no", "No", "Нет"},
    {"cancel", "CANCEL", "ОТМЕНА"},
    {"later", "LATER", "ПОЗЖЕ"},
    {"CLose", "Close", "Закрыть"},
    {"ads_text", "View a short video to increase capacity?", "Посмотреть короткое видео, чтобы увеличить ёмкость заряда?"},
    {"rate_text", "Good game! and how do you rate the game?", "Хорошая игра! А как ты её оценишь?"},
    {"ads_text_2", "View a short video to open a random portal?", "Посмотреть короткое видео, чтобы открыть случайный портал?"},
    {"ads_text_3", "View a short video to restore energy?", "Посмотреть короткое видео, чтобы восстановить энергию?"},
    {"load", "Short video is loading...", "Загружается короткое видео..."},
    {"send", "SEND", "ОТПРАВИТЬ"},
    {"comment", "Leave your comment", "Оставь свой отзыв"},
    {"open_to", "WILL BE RELEASED IN: ", "ОТКРОЕТСЯ ЧЕРЕЗ: "},
    {"day_1", "DAY 1", "ДЕНЬ 1"},
    {"day_3", "DAY 3", "ДЕНЬ 3"},
    {"sended", "Message sent", "Сообщение отправлено"},
    {"PlayBtn", "Play", "Играть"},
    {"TaskLess", "Congratulations, only 1% of players were able to complete all the quests! Rate the game and write your review!", "Поздравляем! Пройти все квесты удалось только 1% игроков! Оцени игру и напиши свой отзыв!"},
    {"Later", "Later", "Позже"},
    {"connecting_no_load", "The limit of advertising is exceeded. Please try again later", "Лимит показов рекламы исчерпан. Попробуй ещё раз позже"},
    {"Settings", "Settings", "Настройки"},
    {"Close", "Close", "Закрыть"},
    {"Completed", "Completed", "Пройдено"},
    {"Next", "Next", "Далее"},
    {"Skip", "Skip", "Пропустить"},
    {"Advice", "Hint", "Подсказка"},
    {"ADSAdvice", "Hint will help you, you should just watch an ad", "Подсказка поможет тебе — нужно только посмотреть рекламу"},
    {"ADSSkip", "Skip the quest, get the answer, watch an ad", "Пропусти квест и узнай ответ — просто посмотри рекламу"},
    {"procentComplete", "You are one of {0}% players who completed this quest", "Ты попал в {0}% игроков, которые прошли этот квест"},
    {"EnergyBooster0", "Weak charge", "Слабый заряд"},
    {"EnergyBooster1", "Average charge", "Средний заряд"},
    {"EnergyBooster2", "Maximum charge", "Максимальный заряд"},
    {"OpenBooster", "Watch a short video to open a charge?", "Посмотреть короткое видео и получить этот заряд?"},
    {"logo1", "Fingers", "Пальцы"},
    {"logo2", "and", "и"},
    {"logo3", "Portals", "порталы"},
    {"Tutorial 0", "Greetings, Genius! It's time to use your head, tap the “quests” button!", "Приветствую, гений! Пора пошевелить мозгами — нажми кнопку «квесты»!"},
    {"Tutorial 1", "When it's too difficult, use a hint. For a first time I will help you. Tap “OK”.", "Если будет слишком сложно, возьми подсказку. В первый раз я тебе помогу. Нажми «OK»."},
    {"Tutorial 2", "Choose a portal with characters", "Выбери портал с персонажами"},
    {"Tutorial 3", "Tap the blue portal", "Нажми на синий портал"},
    {"Tutorial 4", "Click on the elephant", "Нажми на слона"},
    {"Tutorial 5", "You will often need to think and solve the riddles, but you will definetely succeed, Good luck, genius!", "Тебе часто придётся думать и разгадывать загадки, но у тебя обязательно всё получится. Удачи, гений!"},
    {"Tutorial 6", "Got this", "Понятно"},
    {"Tutorial 7", "This quest uses the accelerometer. Shake the phone.", "В этом квесте работает акселерометр. Потряси телефон."},
    {"Tutorial 8", "Draw an eight on the screen, moving your finger around two portals", "Нарисуй на экране восьмёрку, обводя пальцем два портала"},
    {"Tutorial 9", "Find it on this screen and tap it", "Найди его на этом экране и нажми на него"},
    {"DescriptionClick_RedPortal", "Red portal is hiding somewhere, find it and tap it", "Где-то прячется красный портал. Найди его и нажми на него"},
    {"AdviceClick_RedPortal", "Maybe, watch some ads?", "Может, посмотреть рекламу?"},
    {"AnswerClick_RedPortal", "Open the ads window, there will be a red portal", "Открой окно рекламы — там будет красный портал"},
    {"DescriptionClick_TaskYes", "Is the quest complete?", "Квест пройден?"},
    {"AdviceClick_TaskYes", "You pressed «Yes» and that means that quest is complete", "Ты нажал «Да», а значит, квест пройден"},
    {"AnswerClick_TaskYes", "You pressed «Yes» and that means that quest is complete", "Ты нажал «Да», а значит, квест пройден"},
    {"DescriptionClick_NoAdvice", "I'm sure you can do it without a hint", "Я уверен, ты справишься без подсказки"},
    {"AdviceClick_NoAdvice", "Press the “Hint” button and then press “No”", "Нажми кнопку «Подсказка», а потом — «Нет»"},
    {"AnswerClick_NoAdvice", "-", "Нажми кнопку «Подсказка», а когда тебе предложат посмотреть рекламу, нажми «Нет»"},
    {"DescriptionShake_Tutor", "AAAAAH, earthquake", "ААААА, землетрясение"},
    {"AdviceShake_Tutor", "Shake_Tutor", "Shake_Tutor"},
    {"AnswerShake_Tutor", "Shake_Tutor", "Shake_Tutor"},
    {"DescriptionTrigger_Tutor", "4+4= ?", "4+4= ?"},
    {"AdviceTrigger_Tutor", "Trigger_Tutor", "Trigger_Tutor"},
    {"AnswerTrigger_Tutor", "Trigger_Tutor", "Trigger_Tutor"},
    {"DescriptionClick_RedPortalTutor", "Find the red portal", "Найди красный портал"},
    {"AdviceClick_RedPortalTutor", "Click_RedPortalTutor", "Click_RedPortalTutor"},
    {"AnswerClick_RedPortalTutor", "Click_RedPortalTutor", "Click_RedPortalTutor"},
    {"DescriptionClick_OkTutor", "Is the quest complete?", "Квест пройден?"},
    {"AdviceClick_OkTutor", "You pressed «Yes» and that means that quest is complete", "Ты нажал «Да», а значит, квест пройден"},
    {"AnswerClick_OkTutor", "You pressed «Yes» and that means that quest is complete", "Ты нажал «Да», а значит, квест пройден"},
};

}  // namespace

// Works in both directions. The first loop goes from the pinned rows to the table and compares
// texts; the second goes from the table's leading keys back to the rows, so an interface key added
// among them without a pinned row is noticed. The language is passed to each lookup, so the test
// neither reads nor changes the active language and needs no fixture.
TEST(QuotedTextsTest, EveryInterfaceTextAndQuotedQuestTextIsPinnedInBothLanguages) {
    // Collects the pinned keys for two later uses: finding a table key that has no row, and
    // counting distinct keys.
    std::set<std::string> keys;
    for (const Pinned& p : kPinned) {
        keys.insert(p.key);
        // EXPECT rather than ASSERT lets one run report every changed text, with the key printed
        // beside each mismatch.
        EXPECT_EQ(Localizator::GetTextValue(Language::ENG, p.key), p.eng) << p.key;
        EXPECT_EQ(Localizator::GetTextValue(Language::RUS, p.key), p.rus) << p.key;
    }
    // The table covers all 51 interface keys, in the table's own order.
    const auto tableKeys = Localizator::Keys(Language::ENG);
    // Must stop the test on failure, because the loop below reads indices up to 50. The check is
    // "at least" since the quest keys follow the interface keys in the same list.
    ASSERT_GE(tableKeys.size(), 51u);
    for (size_t i = 0; i < 51; ++i) {
        // Checks position. If "yes" at index 5 and "no" at index 6 changed places in the table,
        // both indices would fail here.
        EXPECT_EQ(tableKeys[i], kPinned[i].key) << i;
        // Tells a new key from a moved one. A key inserted into the table at index 5 shifts the
        // rest, so the check above fails from 5 to 50, but this one fails only at 5, where the key
        // has no row.
        EXPECT_TRUE(keys.count(tableKeys[i])) << tableKeys[i];
    }
    // The set drops repeats, so the 72 rows must give 72 distinct keys; one repeated key would
    // leave 71.
    EXPECT_EQ(keys.size(), std::size(kPinned)) << "a key is pinned twice";
}
