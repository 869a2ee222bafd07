// The quest order and step counts as the game ships them, written out by value so that a
// changed entry anywhere in the catalogue shows up here.
#include "support/game/quest_world.h"

#include "quests/TaskType.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace gametest;
using game::TaskType;

namespace {

constexpr int kOrder[] = {37, 49, 50, 51, 2,  0,  20, 41, 16, 3,  38, 34, 32, 12, 47, 5,  4,  24, 15, 13,
                          33, 42, 6,  1,  35, 17, 10, 7,  36, 30, 31, 18, 25, 9,  19, 11, 14, 39, 45};

// Steps per type value; 0 for the four types that are never listed.
constexpr int kSteps[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 1, 1, 7, 1, 1, 1, 1, 1, 1, 1, 7, 8, 1, 2, 0, 1,
                          1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 2, 2, 1, 1, 1, 7, 1, 0};

std::vector<int> Values(const std::vector<TaskType>& types) {
    std::vector<int> out;
    for (auto t : types) out.push_back(static_cast<int>(t));
    return out;
}

}  // namespace

TEST(FixedOrderTest, TheCatalogueHoldsTheShippedOrderAndStepCounts) {
    EXPECT_EQ(Values({game::kFixedTaskOrder.begin(), game::kFixedTaskOrder.end()}),
              std::vector<int>(std::begin(kOrder), std::end(kOrder)));
    static_assert(std::size(kSteps) == game::kTaskTypeCount);
    for (int v = 0; v < game::kTaskTypeCount; ++v) {
        const auto steps = game::TaskStepCount(static_cast<TaskType>(v));
        EXPECT_EQ(steps.value_or(0), kSteps[v]) << game::TaskTypeName(static_cast<TaskType>(v));
        EXPECT_EQ(steps.has_value(), kSteps[v] != 0) << game::TaskTypeName(static_cast<TaskType>(v));
    }
}

TEST(FixedOrderTest, AFreshGameOffersTheShippedOrderWithoutTheNeverListedEntries) {
    std::vector<int> expected;
    for (int v : kOrder)
        if (v != 24 && v != 41 && v != 42 && v != 51) expected.push_back(v);
    ASSERT_EQ(expected.size(), 35u);

    QuestWorld w;
    auto& tm = w.Start();
    EXPECT_EQ(Values(w.OpenTypes()), expected);
    EXPECT_EQ(Values(tm.TaskTypes()), std::vector<int>(std::begin(kOrder), std::end(kOrder)));

    // Solving walks the same road, one quest after the other.
    std::vector<int> walked;
    while (tm.currentTask()) {
        walked.push_back(static_cast<int>(tm.GetCurrentTaskType()));
        w.SolveCurrent();
    }
    EXPECT_EQ(walked, expected);
}
