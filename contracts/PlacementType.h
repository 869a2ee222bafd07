#pragma once
// The player's A/B group, as remote configuration names it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contracts {

enum class PlacementType : int32_t {
    default_ = 0,  // text form "default"
    control = 1,
    test = 2,
    test2 = 3,
    test_win = 4,
    test2_win = 5,
};

// The member name: "default", "control", "test", ...
std::string ToString(PlacementType p);
// The group named exactly by `name` (case-sensitive), if any.
std::optional<PlacementType> ParsePlacementType(std::string_view name);

}  // namespace contracts
