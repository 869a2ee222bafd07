#include "texts/UpperCase.h"

#include "engine/core/Utf8.h"

#include <cstdint>

namespace game {
namespace {

bool IsOdd(char32_t c) { return (c & 1u) != 0; }
bool IsEven(char32_t c) { return (c & 1u) == 0; }

// Simple (one-to-one) upper case mapping for the scripts the game writes in.
char32_t UpperOf(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    // Latin-1 Supplement (÷ is not a letter)
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: pairs, upper first; the parity flips at the two odd runs.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return 'I';  // dotless i
        if (c == 0x17F) return 'S';  // long s
        const bool upperOddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x138 || c == 0x149) return c;  // kra and 'n have no single upper form
        if (upperOddRun) return IsEven(c) ? c - 1 : c;
        return IsOdd(c) ? c - 1 : c;
    }
    // Latin Extended-B: the regular runs of pairs (Romanian, Pinyin tones, Croatian digraphs)
    if (c >= 0x1C4 && c <= 0x1CC) {
        // DŽ Dž dž, LJ Lj lj, NJ Nj nj: the upper form starts each triple.
        return c - (c - 0x1C4) % 3;
    }
    if (c >= 0x1CD && c <= 0x1DC) return IsEven(c) ? c - 1 : c;
    if (c == 0x1DD) return 0x18E;
    if (c >= 0x1DE && c <= 0x1EF) return IsOdd(c) ? c - 1 : c;
    if (c >= 0x1F1 && c <= 0x1F3) return 0x1F1;
    if (c == 0x1F5) return 0x1F4;
    if (c >= 0x1F8 && c <= 0x21F) return IsOdd(c) ? c - 1 : c;
    if (c >= 0x222 && c <= 0x233) return IsOdd(c) ? c - 1 : c;
    // Cyrillic: а-я, then ѐ-џ (ё among them), then the historic and non-Russian pairs
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (c >= 0x460 && c <= 0x481) return IsOdd(c) ? c - 1 : c;
    if (c >= 0x48A && c <= 0x4BF) return IsOdd(c) ? c - 1 : c;
    if (c >= 0x4C1 && c <= 0x4CE) return IsEven(c) ? c - 1 : c;
    if (c == 0x4CF) return 0x4C0;
    if (c >= 0x4D0 && c <= 0x52F) return IsOdd(c) ? c - 1 : c;
    // Latin Extended Additional (Vietnamese, Welsh)
    if (c >= 0x1E00 && c <= 0x1E95) return IsOdd(c) ? c - 1 : c;
    if (c == 0x1E9B) return 0x1E60;
    if (c >= 0x1EA0 && c <= 0x1EFF) return IsOdd(c) ? c - 1 : c;
    return c;
}

}  // namespace

std::string UpperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        const char32_t c = engine::NextCodePoint(utf8, i);
        if (c == engine::kBadUtf8) {
            out += utf8[at];
            continue;
        }
        if (c == 0xDF) {  // ß has no single upper letter in ordinary writing
            out += "SS";
            continue;
        }
        engine::AppendUtf8(UpperOf(c), out);
    }
    return out;
}

}  // namespace game
