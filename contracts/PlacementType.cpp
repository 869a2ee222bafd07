/*
 * Converts groups to names and back by scanning one shared table, so the two directions cannot
 * disagree.
 */
#include "contracts/PlacementType.h"

#include <array>
#include <utility>

namespace contracts {
namespace {
// A new group needs a row here and a larger array size; without the row it prints as its number
// and its name fails to parse.
constexpr std::array<std::pair<PlacementType, std::string_view>, 6> kNames{{
    {PlacementType::default_, "default"},
    {PlacementType::control, "control"},
    {PlacementType::test, "test"},
    {PlacementType::test2, "test2"},
    {PlacementType::test_win, "test_win"},
    {PlacementType::test2_win, "test2_win"},
}};
}  // namespace

std::string ToString(PlacementType p) {
    for (auto& [v, n] : kNames)
        if (v == p) return std::string(n);
    return std::to_string(static_cast<int32_t>(p));  // an out-of-range value prints as its number
}

std::optional<PlacementType> ParsePlacementType(std::string_view name) {
    for (auto& [v, n] : kNames)
        if (n == name) return v;
    // Numbers are not accepted, so the "9" that ToString gives for value 9 does not read back.
    return std::nullopt;
}

}  // namespace contracts
