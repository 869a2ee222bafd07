#include "privacy/Unescape.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <cstdint>
#include <optional>

namespace privacy {
namespace {

// Reads exactly `digits` hex digits from `at`, four bits each: "4E" gives 0x4, then 0x4E. More
// than eight digits would not fit in v; the callers ask for two or four.
std::optional<uint32_t> Hex(std::string_view text, size_t at, size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    uint32_t v = 0;
    for (size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= static_cast<uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return v;
}

}  // namespace

std::string UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto invalid = [&](const char* why) {
        engine::Log::Warningf("remote privacy text has an unreadable escape ({}); shown as it came", why);
        return std::string(text);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) return invalid("a backslash at the end");
        switch (const char e = text[i]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'a': out += '\a'; break;
            case 'e': out += '\x1b'; break;
            case 'x': {
                auto v = Hex(text, i + 1, 2);
                if (!v) return invalid("\\x needs two hex digits");
                // The value is a code point, not a raw byte: \xE9 adds the two UTF-8 bytes C3 A9.
                engine::AppendUtf8(static_cast<char32_t>(*v), out);
                // Stops on the last digit, since the loop's own ++i takes the step to the next
                // character.
                i += 2;
                break;
            }
            case 'u': {
                auto v = Hex(text, i + 1, 4);
                if (!v) return invalid("\\u needs four hex digits");
                i += 4;
                uint32_t cp = *v;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // A UTF-16 pair written as two escapes.
                    if (i + 2 >= text.size() || text[i + 1] != '\\' || text[i + 2] != 'u') return invalid("a lone surrogate");
                    auto low = Hex(text, i + 3, 4);
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return invalid("a lone surrogate");
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    i += 6;
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return invalid("a lone surrogate");
                }
                engine::AppendUtf8(static_cast<char32_t>(cp), out);
                break;
            }
            default: out += e; break;
        }
    }
    return out;
}

}  // namespace privacy
