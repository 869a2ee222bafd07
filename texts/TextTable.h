#pragma once
// The game's built-in text table as data: one row per key, English and Russian side by side,
// in the table's own order (interface keys first, then riddle, hint and answer of every quest
// type in enumeration order). Localizator builds its lookups from these rows.
#include <span>
#include <string_view>

namespace game {

struct TextRow {
    std::string_view key;
    std::string_view eng;
    std::string_view rus;
};

std::span<const TextRow> TextRows();

// A word that a quest's own text carries and its detector looks for, per language.
struct QuestWord {
    std::string_view eng;
    std::string_view rus;
};

// The misspelt word of "DescriptionClick_WordMistake".
extern const QuestWord kMistakeWord;
// The word to tap in "DescriptionClick_Back".
extern const QuestWord kBackWord;

}  // namespace game
