/*
 * Supplies the game's own policy text as one marked-up string, choosing between two fixed versions
 * by language. Nothing is looked up or loaded, so the call needs no setup and gives a text for
 * every language value.
 */
#include "privacy/PolicyBody.h"

namespace privacy {

std::string BuiltInPolicy(PrivacyLocalizator::Language language) {
    // LanguageForDevice also maps "uk" to Russian, so a language taken from there brings Ukrainian
    // devices to this version. Both versions have the same title and five paragraphs in the same
    // order, so a change to one needs the same change in the other.
    if (language == PrivacyLocalizator::Language::Russian)
        return "<b>Политика конфиденциальности</b>\n"
               "Игра хранит свой прогресс (решённые загадки, заряд порталов, настройки) только на вашем "
               "устройстве. Мы не просим имени, адреса электронной почты или других сведений о вас.\n"
               "<b>Реклама.</b> Игра показывает рекламу. Рекламные сети получают идентификатор рекламы "
               "устройства, его модель, язык и примерное местоположение по IP-адресу. Персонализированную "
               "рекламу можно отключить в этом окне; согласие на неё спрашивается отдельно.\n"
               "<b>Аналитика.</b> Игра отправляет обезличенные события (запуск, пройденные загадки, показы "
               "рекламы) в сервисы аналитики, чтобы мы понимали, где игра слишком сложна. События связаны со "
               "случайным идентификатором установки, а не с вами.\n"
               "<b>Удалённые настройки.</b> При запуске игра загружает настройки с нашего сервера; при этом "
               "сервер видит IP-адрес устройства.\n"
               "<b>Ваш выбор.</b> Вы можете отказаться от этой политики, отключить персонализированную рекламу "
               "или удалить игру вместе со всеми её данными. Мы не продаём данные и не передаём их никому, "
               "кроме названных выше сервисов.";
    // The adjacent literals are joined by the compiler with nothing between them. Each piece that
    // breaks off inside a paragraph therefore ends in a space, and "\n" appears only where a
    // paragraph ends; without the space two words would run together.
    return "<b>Privacy policy</b>\n"
           "The game keeps its progress (solved riddles, portal charge, settings) on your device only. We do "
           "not ask for your name, e-mail address or anything else about you.\n"
           "<b>Adverts.</b> The game shows adverts. The advertising networks receive the device's advertising "
           "identifier, its model, language and an approximate location from its IP address. You can turn "
           "personalised adverts off in this window; consent to them is asked for separately.\n"
           "<b>Analytics.</b> The game sends anonymous events (a start, a solved riddle, an advert shown) to "
           "analytics services so that we can see where the game is too hard. The events carry a random "
           "identifier of this installation, not your identity.\n"
           "<b>Remote settings.</b> At every start the game loads its settings from our server, which sees the "
           "device's IP address.\n"
           "<b>Your choice.</b> You can decline this policy, turn personalised adverts off, or remove the game "
           "with all of its data. We do not sell data or pass it to anyone but the services named above.";
}

}  // namespace privacy
