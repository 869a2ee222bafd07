#pragma once
// The quest catalogue: the 52 quest types, their step counts and the fixed order in
// which quests are offered.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class TaskType : int32_t {
    Click_Money = 0,
    Click_Leader = 1,
    Click_Unicorn = 2,
    Click_RedPortal = 3,
    Click_CyborgHand = 4,
    Click_MoreGames = 5,
    Click_RateGames = 6,
    Click_WordPalm = 7,
    Click_NoAds = 8,
    Click_10OnDownPortal = 9,
    Click_BigPalm = 10,
    Click_BluePortalSwipe = 11,
    Click_WordPortal = 12,
    Click_TaskYes = 13,
    Click_RateFive = 14,
    Click_Cat = 15,
    Click_Corn = 16,
    Click_Leg = 17,
    Click_Tea = 18,
    Click_BackBluePortal = 19,
    Trigger_8 = 20,
    TriggerAccelerometer_8andSide = 21,
    Accelerometer_Side = 22,
    AccelerometerClick_Owl = 23,
    HideExit_Exit = 24,
    HideExit_Hide = 25,
    Shake_KnockKnock = 26,
    Shake_Earthquake = 27,
    Shake_LadyPalm = 28,
    Shake_Shaker = 29,
    Click_NotTouchPortals = 30,
    Click_BloodFinger = 31,
    Click_IceCream = 32,
    Click_MansInBlackDevice = 33,
    Click_Rainbow = 34,
    Click_DarkSkinFinger = 35,
    Click_MobileTarrowind = 36,
    Click_Elephant = 37,
    Click_WordMistake = 38,
    Click_Back = 39,
    Click_NoAdvice = 40,
    HideExit_Exit_2 = 41,
    HideExit_Exit_3 = 42,
    Shake_Shake = 43,
    Shake_SkeletArm = 44,
    Swipe_portalsSwipe = 45,
    Accelerometer_SideRight = 46,
    Wait_Wait = 47,
    Shake_Tutor = 48,
    Trigger_Tutor = 49,
    Click_RedPortalTutor = 50,
    Click_OkTutor = 51,
};

inline constexpr int kTaskTypeCount = 52;

// The quests in the order they are offered. Four entries (HideExit_Exit, HideExit_Exit_2,
// HideExit_Exit_3, Click_OkTutor) are in the order but never become a quest.
extern const std::array<TaskType, kTaskTypeCount - 13> kFixedTaskOrder;

// The member name ("Click_Money"); a value outside the enumeration gives its number.
std::string TaskTypeName(TaskType type);
// The type named exactly by `name` (case-sensitive), if any.
std::optional<TaskType> ParseTaskType(std::string_view name);
// The type with this number, if it is one of the 52.
std::optional<TaskType> TaskTypeFromValue(int32_t value);
// Progress steps the quest needs; absent for the types that are never listed.
std::optional<int> TaskStepCount(TaskType type);

}  // namespace game
