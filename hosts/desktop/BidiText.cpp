/*
 * Resolves bidi levels with fribidi and puts runs in drawing order. BidiLevels gives one level per
 * code point; the caller groups equal neighbours into runs and passes one level per run to
 * VisualRunOrder.
 */
#include "hosts/desktop/BidiText.h"

#include <fribidi/fribidi.h>

#include <algorithm>

namespace desktop {

std::vector<uint8_t> BidiLevels(std::u32string_view text, bool rtlBase) {
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    // Filled with the paragraph level first, so each early return still gives one usable level per
    // code point.
    std::vector<uint8_t> out(text.size(), rtlBase ? 1 : 0);
    if (len == 0) return out;
    const auto* str = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(str, len, types.data());
    fribidi_get_bracket_types(str, len, types.data(), brackets.data());
    // fribidi writes the direction it settled on back into `base`, and the reorder call below
    // needs that result.
    FriBidiParType base = rtlBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0)
        return out;  // allocation failure inside fribidi: keep the paragraph direction
    // Resets trailing white space to the paragraph level (the rest of rule L1).
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), len, 0, base, levels.data(), nullptr, nullptr) == 0)
        return out;
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<uint8_t>(levels[i]);
    return out;
}

std::vector<size_t> VisualRunOrder(const std::vector<uint8_t>& runLevels) {
    std::vector<size_t> order(runLevels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (runLevels.empty()) return order;
    const uint8_t maxLevel = *std::max_element(runLevels.begin(), runLevels.end());
    // Reversing stops at the lowest odd level. If all levels are 0 this becomes 1, above the
    // maximum, and the loop never runs.
    uint8_t lowestOdd = *std::min_element(runLevels.begin(), runLevels.end());
    if (lowestOdd % 2 == 0) ++lowestOdd;
    // Levels {0, 1, 2, 1} show the passes: level 2 reverses a single run and changes nothing, then
    // level 1 reverses the last three, giving {0, 3, 2, 1}.
    for (int level = maxLevel; level >= lowestOdd; --level) {
        size_t i = 0;
        while (i < order.size()) {
            // Looked up through `order`, because earlier passes may have moved the runs.
            if (runLevels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && runLevels[order[j]] >= level) ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

}  // namespace desktop
