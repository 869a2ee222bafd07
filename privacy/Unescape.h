#pragma once
// Backslash escapes of a remote text, removed by the regular-expression unescape rules:
// \n \r \t \f \v \a \e give those control characters, \xHH and \uHHHH that character,
// any other escaped character itself. A text with an escape that cannot be read (a lone
// backslash at the end, too few hex digits, a broken surrogate pair) is returned as it came.
#include <string>
#include <string_view>

namespace privacy {

std::string UnescapeText(std::string_view text);

}  // namespace privacy
