#include "texts/UpperCase.h"

#include <cstdint>

namespace game {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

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

// Decodes one code point at `i`, advancing `i`; kInvalid (and one byte) for a bad sequence.
char32_t Decode(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t len;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    if (i + len > s.size()) {
        ++i;
        return kInvalid;
    }
    for (size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += len;
    return cp;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UpperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        const char32_t c = Decode(utf8, i);
        if (c == kInvalid) {
            out += utf8[at];
            continue;
        }
        if (c == 0xDF) {  // ß has no single upper letter in ordinary writing
            out += "SS";
            continue;
        }
        Encode(UpperOf(c), out);
    }
    return out;
}

}  // namespace game
