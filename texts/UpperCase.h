#pragma once
// Upper case for the texts of the game's languages.
#include <string>
#include <string_view>

namespace game {

// `utf8` in upper case: Basic Latin, Latin-1, Latin Extended-A, the letter pairs of Latin
// Extended-B and Latin Extended Additional, Cyrillic and Cyrillic Supplement ("ёж" gives
// "ЁЖ", "ß" gives "SS"). English and Russian share these rules; no locale-specific mapping
// is applied (an English "i" stays "I" whatever the device's language). Other characters,
// and bytes that are not valid UTF-8, are copied unchanged.
std::string UpperCase(std::string_view utf8);

}  // namespace game
