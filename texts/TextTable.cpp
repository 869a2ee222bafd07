// The game's text table: 207 keys, each with its English and Russian text.
//
// Sections:
//   interface   buttons, offers, title words and the first-run tutorial (51 keys)
//   quests      riddle ("Description"), hint ("Advice") and answer ("Answer") of every quest
//               type, in enumeration order 0 to 51 (156 keys)
//
// House style: the player is "you" (Russian "ты"); quest texts carry no closing full stop;
// English quotes “…”, Russian quotes «…»; button captions inside quest texts are spelt
// exactly as the buttons show them, so the player can match them on screen.
// The play screen's vocabulary: a portal is opened by holding a finger on it, things come out
// of it; the start screen is the "main menu" («главное меню»); the phone's own home screen
// is «рабочий стол». The side bar's buttons go by their pictures: the dice (the random
// finger, «кубик») and its categories, the paws, the burger and the sparkles («лапки»,
// «бургер», «искорки»). A portal shows one thing per opening, so answers say "again and
// again" («раз за разом») where the thing is not the first to come out. The title reads "Fingers and Portals": the quests about the title's
// words point at logo1 (the hand word) and logo3 (the portal word).
#include "texts/TextTable.h"

namespace game {
namespace {

// Each row is key, English, Russian, in that order; swapping the last two still compiles and shows
// the wrong language. Keys are case-sensitive, so "CLose" and "Close", or "later" and "Later", are
// separate entries and both of a pair must stay. Quest keys are a prefix joined to the quest's
// name: Click_Money has "DescriptionClick_Money", "AdviceClick_Money" and "AnswerClick_Money",
// while plain "Advice" is a button caption. Row order is what Localizator::Keys reports. "logo1"
// and "logo3" are also named as constants in Localizator.h, so renaming them means changing both
// places.
constexpr TextRow kRows[] = {
    // ------------------------------------------------------------ interface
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
    {"ads_text_2", "View a short video to open a random portal?",
     "Посмотреть короткое видео, чтобы открыть случайный портал?"},
    {"ads_text_3", "View a short video to restore energy?", "Посмотреть короткое видео, чтобы восстановить энергию?"},
    {"load", "Short video is loading...", "Загружается короткое видео..."},
    {"send", "SEND", "ОТПРАВИТЬ"},
    {"comment", "Leave your comment", "Оставь свой отзыв"},
    {"open_to", "WILL BE RELEASED IN: ", "ОТКРОЕТСЯ ЧЕРЕЗ: "},
    {"day_1", "DAY 1", "ДЕНЬ 1"},
    {"day_3", "DAY 3", "ДЕНЬ 3"},
    {"sended", "Message sent", "Сообщение отправлено"},
    {"PlayBtn", "Play", "Играть"},
    {"TaskLess",
     "Congratulations, only 1% of players were able to complete all the quests! Rate the game and write your review!",
     "Поздравляем! Пройти все квесты удалось только 1% игроков! Оцени игру и напиши свой отзыв!"},
    {"Later", "Later", "Позже"},
    {"connecting_no_load", "The limit of advertising is exceeded. Please try again later",
     "Лимит показов рекламы исчерпан. Попробуй ещё раз позже"},
    {"Settings", "Settings", "Настройки"},
    {"Close", "Close", "Закрыть"},
    {"Completed", "Completed", "Пройдено"},
    {"Next", "Next", "Далее"},
    {"Skip", "Skip", "Пропустить"},
    {"Advice", "Hint", "Подсказка"},
    {"ADSAdvice", "Hint will help you, you should just watch an ad",
     "Подсказка поможет тебе — нужно только посмотреть рекламу"},
    {"ADSSkip", "Skip the quest, get the answer, watch an ad", "Пропусти квест и узнай ответ — просто посмотри рекламу"},
    {"procentComplete", "You are one of {0}% players who completed this quest",
     "Ты попал в {0}% игроков, которые прошли этот квест"},
    {"EnergyBooster0", "Weak charge", "Слабый заряд"},
    {"EnergyBooster1", "Average charge", "Средний заряд"},
    {"EnergyBooster2", "Maximum charge", "Максимальный заряд"},
    {"OpenBooster", "Watch a short video to open a charge?", "Посмотреть короткое видео и получить этот заряд?"},
    {"logo1", "Fingers", "Пальцы"},
    {"logo2", "and", "и"},
    {"logo3", "Portals", "порталы"},
    {"Tutorial 0", "Greetings, Genius! It's time to use your head, tap the “quests” button!",
     "Приветствую, гений! Пора пошевелить мозгами — нажми кнопку «квесты»!"},
    {"Tutorial 1", "When it's too difficult, use a hint. For a first time I will help you. Tap “OK”.",
     "Если будет слишком сложно, возьми подсказку. В первый раз я тебе помогу. Нажми «OK»."},
    {"Tutorial 2", "Choose a portal with characters", "Выбери портал с персонажами"},
    {"Tutorial 3", "Tap the blue portal", "Нажми на синий портал"},
    {"Tutorial 4", "Click on the elephant", "Нажми на слона"},
    {"Tutorial 5",
     "You will often need to think and solve the riddles, but you will definetely succeed, Good luck, genius!",
     "Тебе часто придётся думать и разгадывать загадки, но у тебя обязательно всё получится. Удачи, гений!"},
    {"Tutorial 6", "Got this", "Понятно"},
    {"Tutorial 7", "This quest uses the accelerometer. Shake the phone.",
     "В этом квесте работает акселерометр. Потряси телефон."},
    {"Tutorial 8", "Draw an eight on the screen, moving your finger around two portals",
     "Нарисуй на экране восьмёрку, обводя пальцем два портала"},
    {"Tutorial 9", "Find it on this screen and tap it", "Найди его на этом экране и нажми на него"},

    // ------------------------------------------------------------ quests
    // 0 Click_Money: tap the money from the lower portal
    {"DescriptionClick_Money", "Money doesn't grow on trees. Maybe it comes out of portals? Find it and tap it",
     "Деньги не растут на деревьях. Может, они появляются из порталов? Найди их и нажми на них"},
    {"AdviceClick_Money", "Look low: money likes to lie at the bottom", "Ищи внизу: деньги любят залечь на дно"},
    {"AnswerClick_Money", "Hold the lower portal again and again until the money comes out, then tap the money",
     "Зажимай нижний портал раз за разом, пока из него не появятся деньги, и нажми на них"},

    // 1 Click_Leader: tap the king (the head of state)
    {"DescriptionClick_Leader", "Every country has one. Find the head of state and tap him",
     "Он есть в каждой стране. Найди главу государства и нажми на него"},
    {"AdviceClick_Leader", "Look for someone wearing a crown", "Ищи того, кто носит корону"},
    {"AnswerClick_Leader", "In the side bar, choose the dice, then the paws; hold the upper portal again and again until the king comes out, then tap the king",
     "В боковой панели выбери кубик, а затем лапки; зажимай верхний портал раз за разом, пока не появится король, и нажми на него"},

    // 2 Click_Unicorn: rub the unicorn
    {"DescriptionClick_Unicorn", "A magic horse with a horn on its forehead is hiding in the portals. Find it and rub it",
     "В порталах прячется волшебная лошадка с рогом на лбу. Найди её и погладь"},
    {"AdviceClick_Unicorn", "Hold the portals one by one and watch who comes out",
     "Зажимай порталы по очереди и смотри, кто из них выглядывает"},
    {"AnswerClick_Unicorn", "In the side bar, choose the dice, then the paws; hold the upper portal again and again until the unicorn comes out, then rub it: move your finger back and forth over it",
     "В боковой панели выбери кубик, а затем лапки; зажимай верхний портал раз за разом, пока не появится единорог, и погладь его: поводи по нему пальцем туда-сюда"},

    // 3 Click_RedPortal: the red portal waits in the advert offer window
    {"DescriptionClick_RedPortal", "Red portal is hiding somewhere, find it and tap it",
     "Где-то прячется красный портал. Найди его и нажми на него"},
    {"AdviceClick_RedPortal", "Maybe, watch some ads?", "Может, посмотреть рекламу?"},
    {"AnswerClick_RedPortal", "Open the ads window, there will be a red portal",
     "Открой окно рекламы — там будет красный портал"},

    // 4 Click_CyborgHand: tap the mechanical arm
    {"DescriptionClick_CyborgHand", "Half human, half machine. Find its hand and tap it",
     "Наполовину человек, наполовину машина. Найди его руку и нажми на неё"},
    {"AdviceClick_CyborgHand", "This hand is made of metal and wires", "Эта рука сделана из металла и проводов"},
    {"AnswerClick_CyborgHand", "In the side bar, choose the mechanical arm (opening portals unlocks the fingers), then hold the upper portal and tap the arm that comes out",
     "В боковой панели выбери механическую руку (пальцы открываются, когда открываешь порталы), затем зажми верхний портал и нажми на руку, которая появится"},

    // 5 Click_MoreGames: the more-games button of the main menu
    {"DescriptionClick_MoreGames", "Is one game not enough for you? Find more", "Тебе мало одной игры? Найди ещё"},
    {"AdviceClick_MoreGames", "The main menu has something for those who want more",
     "В главном меню есть кое-что для тех, кому мало"},
    {"AnswerClick_MoreGames", "In the main menu, press “MORE GAMES”", "В главном меню нажми «ЕЩЁ ИГРЫ»"},

    // 6 Click_RateGames: the rate button of the main menu
    {"DescriptionClick_RateGames", "What do you think of this game? There's a button for that",
     "Что ты думаешь об этой игре? Расскажи — для этого есть особая кнопка"},
    {"AdviceClick_RateGames", "Look for it in the main menu", "Ищи её в главном меню"},
    {"AnswerClick_RateGames", "In the main menu, press “RATE”", "В главном меню нажми «ОЦЕНИТЬ»"},

    // 7 Click_WordPalm: rub the hand word of the title (logo1)
    {"DescriptionClick_WordPalm", "So many taps have tired your fingers out. Give them a rub, but not the ones on your hands",
     "От стольких нажатий пальцы устали. Разотри их, только не те, что у тебя на руках"},
    {"AdviceClick_WordPalm", "The game's title has fingers in it too", "В названии игры тоже есть пальцы"},
    {"AnswerClick_WordPalm",
     "In the main menu, rub the word “Fingers” in the game's title: move your finger back and forth over it",
     "В главном меню потри слово «Пальцы» в названии игры: поводи по нему пальцем туда-сюда"},

    // 8 Click_NoAds: refuse an advert offer
    {"DescriptionClick_NoAds", "Say no to adverts!", "Скажи рекламе «нет»!"},
    {"AdviceClick_NoAds", "Any advert offer can be turned down", "От любого предложения посмотреть рекламу можно отказаться"},
    {"AnswerClick_NoAds", "Open an advert offer and press “No”", "Открой предложение посмотреть рекламу и нажми «Нет»"},

    // 9 Click_10OnDownPortal: tap the number 10 from the lower portal ten times
    {"DescriptionClick_10OnDownPortal", "Ten out of ten! Find the ten and tap it as many times as it says",
     "Десять из десяти! Найди десятку и нажми на неё столько раз, сколько на ней написано"},
    {"AdviceClick_10OnDownPortal", "Look down below, and count your taps", "Ищи внизу и считай нажатия"},
    {"AnswerClick_10OnDownPortal", "Hold the lower portal again and again until the number 10 comes out, then tap the number ten times",
     "Зажимай нижний портал раз за разом, пока из него не появится число 10, и нажми на него десять раз"},

    // 10 Click_BigPalm: tap the thumbs-up
    {"DescriptionClick_BigPalm", "Give this game a like: find the right finger and tap it",
     "Поставь игре лайк: найди нужный палец и нажми на него"},
    {"AdviceClick_BigPalm", "It's the shortest and thickest finger, and it points up when you like something",
     "Его называют большим, хотя он самый короткий"},
    {"AnswerClick_BigPalm", "In the side bar, choose the thumbs-up (opening portals unlocks the fingers), then hold the upper portal and tap the thumb that comes out",
     "В боковой панели выбери поднятый вверх большой палец (пальцы открываются, когда открываешь порталы), затем зажми верхний портал и нажми на палец, который появится"},

    // 11 Click_BluePortalSwipe: rub the blue portal
    {"DescriptionClick_BluePortalSwipe", "The blue portal is frozen. Warm it up", "Синий портал замёрз. Согрей его"},
    {"AdviceClick_BluePortalSwipe", "How do you warm up frozen hands? Do the same to the portal",
     "Как согревают замёрзшие руки? Сделай с порталом то же самое"},
    {"AnswerClick_BluePortalSwipe", "Rub the blue portal: move your finger back and forth over it",
     "Потри синий портал: поводи по нему пальцем туда-сюда"},

    // 12 Click_WordPortal: tap the portal word of the title (logo3) seven times
    {"DescriptionClick_WordPortal", "There's one more portal, made of letters. Knock on it seven times",
     "Есть ещё один портал — из букв. Постучи в него семь раз"},
    {"AdviceClick_WordPortal", "Take a good look at the game's title", "Присмотрись к названию игры"},
    {"AnswerClick_WordPortal", "In the main menu, tap the word “Portals” in the game's title seven times",
     "В главном меню нажми семь раз на слово «порталы» в названии игры"},

    // 13 Click_TaskYes: answer "yes" when asked whether the quest is complete
    {"DescriptionClick_TaskYes", "Is the quest complete?", "Квест пройден?"},
    {"AdviceClick_TaskYes", "You pressed «Yes» and that means that quest is complete",
     "Ты нажал «Да», а значит, квест пройден"},
    {"AnswerClick_TaskYes", "You pressed «Yes» and that means that quest is complete",
     "Ты нажал «Да», а значит, квест пройден"},

    // 14 Click_RateFive: five stars in the rating window
    {"DescriptionClick_RateFive", "Show how much you like this game: give it the highest mark",
     "Покажи, как тебе нравится эта игра: поставь ей высший балл"},
    {"AdviceClick_RateFive", "Stars are handed out in the main menu", "Звёзды раздают в главном меню"},
    {"AnswerClick_RateFive", "In the main menu, press “RATE” and tap the fifth star",
     "В главном меню нажми «ОЦЕНИТЬ» и выбери пятую звезду"},

    // 15 Click_Cat: tap the kitten
    {"DescriptionClick_Cat", "Small and fluffy, it says “meow”. Find it and tap it",
     "Маленький, пушистый и говорит «мяу». Найди его и нажми на него"},
    {"AdviceClick_Cat", "It's a baby cat", "Это детёныш кошки"},
    {"AnswerClick_Cat", "In the side bar, choose the dice, then the paws; hold the upper portal again and again until the kitten comes out, then tap the kitten",
     "В боковой панели выбери кубик, а затем лапки; зажимай верхний портал раз за разом, пока не появится котёнок, и нажми на него"},

    // 16 Click_Corn: tap the corn cob
    {"DescriptionClick_Corn", "A green coat outside, golden grains inside, and at the cinema it pops. Find it and tap it",
     "Снаружи зелёная одёжка, внутри золотые зёрнышки, а в кино она превращается в попкорн. Найди её и нажми на неё"},
    {"AdviceClick_Corn", "It grows on a cob", "Она растёт початками"},
    {"AnswerClick_Corn", "In the side bar, choose the dice, then the burger; hold the upper portal again and again until the corn cob comes out, then tap it",
     "В боковой панели выбери кубик, а затем бургер; зажимай верхний портал раз за разом, пока не появится початок кукурузы, и нажми на него"},

    // 17 Click_Leg: rub the leg
    {"DescriptionClick_Leg", "It has walked a long way today and is very tired. Find it and give it a rub",
     "Сегодня она прошла долгий путь и очень устала. Найди её и разотри"},
    {"AdviceClick_Leg", "It's not a hand at all: you stand on it", "Это вовсе не рука: на ней стоят"},
    {"AnswerClick_Leg", "In the side bar, choose the dice, then the sparkles; hold the upper portal again and again until the leg comes out, then rub it: move your finger back and forth over it",
     "В боковой панели выбери кубик, а затем искорки; зажимай верхний портал раз за разом, пока не появится нога, и разотри её: поводи по ней пальцем туда-сюда"},

    // 18 Click_Tea: take the teabag from the upper portal
    {"DescriptionClick_Tea", "Time for a tea break! Take a teabag out of a portal",
     "Пора пить чай! Достань из портала чайный пакетик"},
    {"AdviceClick_Tea", "Tea is kept on the top shelf", "Чай хранят на верхней полке"},
    {"AnswerClick_Tea", "In the side bar, choose the dice, then the burger; hold the upper portal again and again until the cup of tea comes out, then tap it",
     "В боковой панели выбери кубик, а затем бургер; зажимай верхний портал раз за разом, пока не появится чашка чая, и нажми на неё"},

    // 19 Click_BackBluePortal: the second blue portal is in the main menu
    {"DescriptionClick_BackBluePortal", "The blue portal has a twin. Go back and find it",
     "У синего портала есть близнец. Вернись и найди его"},
    {"AdviceClick_BackBluePortal", "You passed it on your way to the portals", "Ты прошёл мимо него по дороге к порталам"},
    {"AnswerClick_BackBluePortal", "Go back to the main menu and tap the blue portal there",
     "Вернись в главное меню и нажми на синий портал, который там есть"},

    // 20 Trigger_8: a figure of eight around the two portals
    {"DescriptionTrigger_8", "It's twice four, and it never ends. Draw it around the two portals",
     "Это дважды четыре, и у этой цифры нет конца. Нарисуй её вокруг двух порталов"},
    {"AdviceTrigger_8", "Stand the infinity sign upright and you get a number",
     "Поставь знак бесконечности вертикально, и получится цифра"},
    {"AnswerTrigger_8", "Draw a figure of eight around the two portals in one stroke, without lifting your finger",
     "Нарисуй вокруг двух порталов восьмёрку одним движением, не отрывая пальца от экрана"},

    // 21 TriggerAccelerometer_8andSide: the eight, drawn with the phone on its side
    {"DescriptionTriggerAccelerometer_8andSide", "Draw an eight around the portals, but with the world lying on its side",
     "Нарисуй восьмёрку вокруг порталов, только пусть мир лежит на боку"},
    {"AdviceTriggerAccelerometer_8andSide", "Turn the phone first, then draw", "Сначала поверни телефон, потом рисуй"},
    {"AnswerTriggerAccelerometer_8andSide",
     "Hold the phone on its side and, without turning it back, draw a figure of eight around the two portals in one stroke",
     "Поверни телефон набок и, не возвращая его обратно, нарисуй вокруг двух порталов восьмёрку одним движением"},

    // 22 Accelerometer_Side: the phone held on its side
    {"DescriptionAccelerometer_Side", "Look at this world from a different angle", "Взгляни на этот мир под другим углом"},
    {"AdviceAccelerometer_Side", "Tilt your head, or better, your phone", "Наклони голову, а лучше телефон"},
    {"AnswerAccelerometer_Side", "Turn the phone on its side and hold it there", "Поверни телефон набок и подержи его так"},

    // 23 AccelerometerClick_Owl: open the side bar, then tilt the phone
    {"DescriptionAccelerometerClick_Owl", "An owl is hiding in the side bar. Peek at it the way owls do",
     "В боковой панели прячется сова. Подгляди за ней по-совиному"},
    {"AdviceAccelerometerClick_Owl", "Owls look at the world with their heads tilted",
     "Совы смотрят на мир, склонив голову набок"},
    {"AnswerAccelerometerClick_Owl", "Tap the side bar's handle to open it and, while it is open, turn the phone on its side",
     "Нажми на ручку боковой панели, чтобы открыть её, и, пока она открыта, поверни телефон набок"},

    // 24 HideExit_Exit: close the game and start it again
    {"DescriptionHideExit_Exit", "Sometimes it's best to start all over again", "Иногда лучше начать всё сначала"},
    {"AdviceHideExit_Exit", "Leave the game, and not just for a moment", "Выйди из игры, и не на минутку"},
    {"AnswerHideExit_Exit", "Close the game completely and start it again", "Полностью закрой игру и запусти её снова"},

    // 25 HideExit_Hide: leave for the phone's home screen
    {"DescriptionHideExit_Hide", "Let's play hide-and-seek! Hide from the game, then come back",
     "Давай сыграем в прятки! Спрячься от игры, а потом вернись"},
    {"AdviceHideExit_Hide", "The phone's home screen is a great place to hide",
     "Рабочий стол телефона — отличное место, чтобы спрятаться"},
    {"AnswerHideExit_Hide", "Leave the game for the phone's home screen with the home button, then come back to the game",
     "Сверни игру кнопкой «Домой», чтобы выйти на рабочий стол телефона, а потом вернись в игру"},

    // 26 Shake_KnockKnock: a sharp shake
    {"DescriptionShake_KnockKnock", "Knock knock! Who's there?", "Тук-тук! Кто там?"},
    {"AdviceShake_KnockKnock", "Knock with the phone the way you knock on a door", "Постучи телефоном, как стучат в дверь"},
    {"AnswerShake_KnockKnock", "Shake the phone sharply", "Резко встряхни телефон"},

    // 27 Shake_Earthquake: a hard shake
    {"DescriptionShake_Earthquake", "The portals are far too calm. Cause an earthquake!",
     "Порталы слишком спокойны. Устрой землетрясение!"},
    {"AdviceShake_Earthquake", "In an earthquake everything shakes", "При землетрясении всё трясётся"},
    {"AnswerShake_Earthquake", "Shake the phone hard", "Сильно потряси телефон"},

    // 28 Shake_LadyPalm: shake while the lady's hand is out
    {"DescriptionShake_LadyPalm", "A lady is holding out her hand to you. Shake it!", "Дама протягивает тебе руку. Потряси её от души!"},
    {"AdviceShake_LadyPalm", "First find the lady's hand in the portals", "Сначала найди в порталах женскую руку"},
    {"AnswerShake_LadyPalm", "Hold the portals until the lady's hand comes out and, while it is out, shake the phone",
     "Зажимай порталы, пока не появится женская рука, и, пока её видно, потряси телефон"},

    // 29 Shake_Shaker: shake while the cocktail shaker is out
    {"DescriptionShake_Shaker", "Mix yourself a cocktail", "Приготовь себе коктейль"},
    {"AdviceShake_Shaker", "First find the shaker in the portals", "Сначала найди в порталах шейкер"},
    {"AnswerShake_Shaker", "Hold the portals until the cocktail shaker comes out and, while it is out, shake the phone",
     "Зажимай порталы, пока не появится шейкер, и, пока его видно, потряси телефон"},

    // 30 Click_NotTouchPortals: tap the field beside the portals
    {"DescriptionClick_NotTouchPortals", "The portals are tired of being touched. Tap the screen, but don't touch them",
     "Порталы устали от прикосновений. Нажми на экран, но не трогай их"},
    {"AdviceClick_NotTouchPortals", "There's plenty of empty space around the portals", "Вокруг порталов полно свободного места"},
    {"AnswerClick_NotTouchPortals", "Tap the empty field next to the portals", "Нажми на пустое поле рядом с порталами"},

    // 31 Click_BloodFinger: tap the ring finger
    {"DescriptionClick_BloodFinger", "Legend has it that a vein runs from this finger straight to the heart. Find it and tap it",
     "У этого пальца нет имени. Найди его и нажми на него"},
    {"AdviceClick_BloodFinger", "A wedding ring is worn on it", "На него надевают обручальное кольцо"},
    {"AnswerClick_BloodFinger", "In the side bar, choose the ring finger, the one with the ring (opening portals unlocks the fingers), then hold the upper portal and tap the ring that comes out",
     "В боковой панели выбери безымянный палец — тот, что с кольцом (пальцы открываются, когда открываешь порталы), затем зажми верхний портал и нажми на кольцо, которое появится"},

    // 32 Click_IceCream: tap the ice cream
    {"DescriptionClick_IceCream", "It's cold and sweet, and it melts in the sun. Find it and tap it before it melts",
     "Холодное и сладкое, а на солнце тает. Найди его и нажми на него, пока оно не растаяло"},
    {"AdviceClick_IceCream", "It comes in a cone or on a stick", "Его продают в вафельном рожке или на палочке"},
    {"AnswerClick_IceCream", "In the side bar, choose the dice, then the burger; hold the upper portal again and again until the ice cream comes out, then tap it",
     "В боковой панели выбери кубик, а затем бургер; зажимай верхний портал раз за разом, пока не появится мороженое, и нажми на него"},

    // 33 Click_MansInBlackDevice: tap the memory-erasing device
    {"DescriptionClick_MansInBlackDevice", "One bright flash and you forget everything. Find this device and tap it",
     "Одна яркая вспышка — и ты всё забыл. Найди этот прибор и нажми на него"},
    {"AdviceClick_MansInBlackDevice", "Secret agents in black suits use it on witnesses",
     "Секретные агенты в чёрных костюмах стирают им память свидетелям"},
    {"AnswerClick_MansInBlackDevice", "In the side bar, choose the dice, then the sparkles; hold the upper portal again and again until the memory-erasing device comes out, then tap it",
     "В боковой панели выбери кубик, а затем искорки; зажимай верхний портал раз за разом, пока не появится прибор для стирания памяти, и нажми на него"},

    // 34 Click_Rainbow: tap the rainbow
    {"DescriptionClick_Rainbow", "It appears after the rain and has seven colours. Find it and tap it",
     "Она появляется после дождя, и в ней семь цветов. Найди её и нажми на неё"},
    {"AdviceClick_Rainbow", "Red, orange, yellow, green, blue, indigo, violet",
     "Каждый охотник желает знать, где сидит фазан"},
    {"AnswerClick_Rainbow", "In the side bar, choose the dice, then the sparkles; hold the upper portal again and again until the rainbow comes out, then tap it",
     "В боковой панели выбери кубик, а затем искорки; зажимай верхний портал раз за разом, пока не появится радуга, и нажми на неё"},

    // 35 Click_DarkSkinFinger: tap the dark-skinned finger
    {"DescriptionClick_DarkSkinFinger", "Fingers come in every colour. Find the darkest one and tap it",
     "Пальцы бывают разного цвета. Найди самый тёмный и нажми на него"},
    {"AdviceClick_DarkSkinFinger", "Compare the skin colour of the fingers you see", "Сравни цвет кожи у пальцев, которые видишь"},
    {"AnswerClick_DarkSkinFinger", "In the side bar, choose the dark-skinned finger (opening portals unlocks the fingers), then hold the upper portal and tap the finger that comes out",
     "В боковой панели выбери палец с тёмной кожей (пальцы открываются, когда открываешь порталы), затем зажми верхний портал и нажми на палец, который появится"},

    // 36 Click_MobileTarrowind: tap the hands holding a phone that shows this game
    {"DescriptionClick_MobileTarrowind", "Somebody is playing this very game right now. Find their hands and tap them",
     "Кто-то прямо сейчас играет в эту же игру. Найди его руки и нажми на них"},
    {"AdviceClick_MobileTarrowind", "Look for a phone with portals on its screen", "Ищи телефон, на экране которого видны порталы"},
    {"AnswerClick_MobileTarrowind", "In the side bar, choose the dice, then the sparkles; hold the upper portal again and again until the hands holding a phone come out, then tap them",
     "В боковой панели выбери кубик, а затем искорки; зажимай верхний портал раз за разом, пока не появятся руки с телефоном, и нажми на них"},

    // 37 Click_Elephant: tap the elephant on balloons from the blue portal (first quest)
    {"DescriptionClick_Elephant", "An elephant has flown away on balloons! Find it and tap it",
     "Слон улетел на воздушных шариках! Найди его и нажми на него"},
    {"AdviceClick_Elephant", "It flies out of the blue portal", "Он вылетает из синего портала"},
    {"AnswerClick_Elephant", "Hold your finger on the blue portal until the elephant on balloons comes out, then tap the elephant",
     "Зажми пальцем синий портал, пока из него не появится слон на воздушных шариках, и нажми на слона"},

    // 38 Click_WordMistake: tap the misspelt word of the riddle itself (kMistakeWord)
    {"DescriptionClick_WordMistake", "There's a mistaek hidden in this text. Find it and tap it",
     "В этом тексте спряталась ашибка. Найди её и нажми на неё"},
    {"AdviceClick_WordMistake", "Read the quest text letter by letter", "Прочитай текст квеста по буквам"},
    {"AnswerClick_WordMistake", "Tap the misspelt word “mistaek” in the quest text",
     "Нажми на слово с ошибкой — «ашибка» — в тексте квеста"},

    // 39 Click_Back: tap the word "Back" of the riddle itself (kBackWord)
    {"DescriptionClick_Back", "Sometimes, to move forward, you have to press “Back”",
     "Иногда, чтобы двигаться вперёд, нужно нажать «Назад»"},
    {"AdviceClick_Back", "Don't go anywhere: what you need is right in this text",
     "Никуда не уходи: всё, что нужно, есть в этом тексте"},
    {"AnswerClick_Back", "Tap the word “Back” in the quest text", "Нажми на слово «Назад» в тексте квеста"},

    // 40 Click_NoAdvice: open the hint offer and refuse it
    {"DescriptionClick_NoAdvice", "I'm sure you can do it without a hint", "Я уверен, ты справишься без подсказки"},
    {"AdviceClick_NoAdvice", "Press the “Hint” button and then press “No”", "Нажми кнопку «Подсказка», а потом — «Нет»"},
    {"AnswerClick_NoAdvice", "-", "Нажми кнопку «Подсказка», а когда тебе предложат посмотреть рекламу, нажми «Нет»"},

    // 41 HideExit_Exit_2: close the game and start it again
    {"DescriptionHideExit_Exit_2", "Have you tried turning it off and on again?", "А ты пробовал выключить и снова включить?"},
    {"AdviceHideExit_Exit_2", "It helps with computers, so it will help here too", "С компьютерами это помогает — поможет и здесь"},
    {"AnswerHideExit_Exit_2", "Close the game completely and start it again", "Полностью закрой игру и запусти её снова"},

    // 42 HideExit_Exit_3: close the game and start it again
    {"DescriptionHideExit_Exit_3", "Say goodbye to the game. Don't worry, it will wait for you",
     "Попрощайся с игрой. Не бойся, она тебя подождёт"},
    {"AdviceHideExit_Exit_3", "Leave and come back", "Уйди и вернись"},
    {"AnswerHideExit_Exit_3", "Close the game completely and start it again", "Полностью закрой игру и запусти её снова"},

    // 43 Shake_Shake: a shake
    {"DescriptionShake_Shake", "Everything here is far too still. Stir things up!",
     "Здесь всё слишком неподвижно. Расшевели всё как следует!"},
    {"AdviceShake_Shake", "You can stir up a game with more than your finger", "Расшевелить игру можно не только пальцем"},
    {"AnswerShake_Shake", "Shake the phone", "Потряси телефон"},

    // 44 Shake_SkeletArm: shake while the skeleton's arm is out
    {"DescriptionShake_SkeletArm", "A skeleton wants to be friends. Shake its hand!",
     "Скелет хочет с тобой подружиться. Потряси ему руку как следует!"},
    {"AdviceShake_SkeletArm", "First find the bony hand in the portals", "Сначала найди в порталах костлявую руку"},
    {"AnswerShake_SkeletArm", "Hold the portals until the skeleton's arm comes out and, while it is out, shake the phone",
     "Зажимай порталы, пока не появится рука скелета, и, пока её видно, потряси телефон"},

    // 45 Swipe_portalsSwipe: one swipe across both portals
    {"DescriptionSwipe_portalsSwipe", "The portals are dusty. Wipe them both in one go",
     "Порталы запылились. Протри их оба одним махом"},
    {"AdviceSwipe_portalsSwipe", "One move of your finger is enough", "Хватит одного движения пальцем"},
    {"AnswerSwipe_portalsSwipe", "Swipe your finger across both portals in one stroke",
     "Проведи пальцем по обоим порталам одним движением"},

    // 46 Accelerometer_SideRight: tilt to the right until the held-shut side bar opens
    {"DescriptionAccelerometer_SideRight", "The side bar is stuck. Let it slide open by itself",
     "Боковая панель застряла. Пусть она выедет сама"},
    {"AdviceAccelerometer_SideRight", "Things roll downhill", "Всё катится под горку"},
    {"AnswerAccelerometer_SideRight", "Tilt the phone to the right and hold it on its side until the side bar opens",
     "Наклони телефон вправо и держи его на боку, пока боковая панель не откроется"},

    // 47 Wait_Wait: keep the screen untouched
    {"DescriptionWait_Wait", "Sometimes the best move is no move at all", "Иногда лучший ход — не делать ничего"},
    {"AdviceWait_Wait", "Put the phone down and let the game think", "Положи телефон и дай игре подумать"},
    {"AnswerWait_Wait", "Don't touch the screen for about ten seconds", "Не трогай экран секунд десять"},

    // 48 to 50: the tutorial quests carry their own name as hint and answer
    {"DescriptionShake_Tutor", "AAAAAH, earthquake", "ААААА, землетрясение"},
    {"AdviceShake_Tutor", "Shake_Tutor", "Shake_Tutor"},
    {"AnswerShake_Tutor", "Shake_Tutor", "Shake_Tutor"},

    {"DescriptionTrigger_Tutor", "4+4= ?", "4+4= ?"},
    {"AdviceTrigger_Tutor", "Trigger_Tutor", "Trigger_Tutor"},
    {"AnswerTrigger_Tutor", "Trigger_Tutor", "Trigger_Tutor"},

    {"DescriptionClick_RedPortalTutor", "Find the red portal", "Найди красный портал"},
    {"AdviceClick_RedPortalTutor", "Click_RedPortalTutor", "Click_RedPortalTutor"},
    {"AnswerClick_RedPortalTutor", "Click_RedPortalTutor", "Click_RedPortalTutor"},

    // 51 Click_OkTutor: the same three texts as Click_TaskYes
    {"DescriptionClick_OkTutor", "Is the quest complete?", "Квест пройден?"},
    {"AdviceClick_OkTutor", "You pressed «Yes» and that means that quest is complete",
     "Ты нажал «Да», а значит, квест пройден"},
    {"AnswerClick_OkTutor", "You pressed «Yes» and that means that quest is complete",
     "Ты нажал «Да», а значит, квест пройден"},
};

}  // namespace

// Gives a view of the static array, not a copy, so it stays valid for the whole run and its length
// follows the number of rows by itself. Localizator reads it once, while building its tables, and
// copies each key and text into strings of its own.
std::span<const TextRow> TextRows() { return kRows; }

// Each word must match its spelling in the "DescriptionClick_WordMistake" row of the same
// language, letter for letter: "mistaek" stands in the English riddle and "ашибка" in the Russian
// one. The misspelling is the point of the riddle, so correcting it here or in the row would break
// the pair. "AnswerClick_WordMistake" quotes the same words and has to change along with them.
const QuestWord kMistakeWord{"mistaek", "ашибка"};
// Matches the word inside the quotation marks of "DescriptionClick_Back", without the marks
// themselves: the English text has “Back” and the constant is Back, the Russian has «Назад» and
// the constant is Назад. The capital letter belongs to the match. Rewording that riddle, or
// translating the word differently, means updating this constant and the "AnswerClick_Back" row
// together.
const QuestWord kBackWord{"Back", "Назад"};

}  // namespace game
