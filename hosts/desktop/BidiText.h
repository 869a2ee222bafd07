#pragma once
// Code points and bidi levels of one line of text. SDL_ttf shapes a run in one
// direction only, so a line is cut into runs of one level and the runs are put in
// visual order here (fribidi resolves the levels).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Decodes UTF-8; each malformed byte becomes U+FFFD, so outside text never breaks a line.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

// Resolved embedding level of every code point (odd = right to left), trailing white
// space reset to the paragraph level. `rtlBase` forces a right-to-left paragraph;
// otherwise the first strong character decides.
std::vector<uint8_t> BidiLevels(std::u32string_view text, bool rtlBase);

// Visual order of runs given each run's level (rule L2 applied to whole runs):
// returns run indices from left to right.
std::vector<size_t> VisualRunOrder(const std::vector<uint8_t>& runLevels);

}  // namespace desktop
