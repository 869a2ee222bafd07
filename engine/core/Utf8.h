#pragma once
// UTF-8 coding shared by text layout, upper-casing and the font code.
#include <string>
#include <string_view>

namespace engine {

// Returned by NextCodePoint for a malformed sequence (overlong, surrogate, past U+10FFFF,
// cut short or a stray continuation byte).
inline constexpr char32_t kBadUtf8 = 0xFFFFFFFF;

// Decodes the code point at `i` and advances past it; on a malformed sequence returns
// kBadUtf8 and advances one byte, so the caller can keep or replace that byte.
char32_t NextCodePoint(std::string_view s, size_t& i);
// Appends `c` encoded as UTF-8.
void AppendUtf8(char32_t c, std::string& out);
// Whole strings; each malformed byte decodes to U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
