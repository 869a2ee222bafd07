#pragma once
#include "engine/core/Utf8.h"
// Code points and bidi levels of one line of text. SDL_ttf shapes a run in one
// direction only, so a line is cut into runs of one level and the runs are put in
// visual order here (fribidi resolves the levels).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Each malformed byte decodes to U+FFFD, so outside text never breaks a line.
using engine::DecodeUtf8;
using engine::EncodeUtf8;

// Resolved embedding level of every code point (odd = right to left), trailing white
// space reset to the paragraph level. `rtlBase` forces a right-to-left paragraph;
// otherwise the first strong character decides.
std::vector<uint8_t> BidiLevels(std::u32string_view text, bool rtlBase);

// Visual order of runs given each run's level (rule L2 applied to whole runs):
// returns run indices from left to right.
std::vector<size_t> VisualRunOrder(const std::vector<uint8_t>& runLevels);

}  // namespace desktop
