/*
 * Turns quest types into names, numbers and step counts, and holds the sequence in which quests
 * are offered. The enum's numeric value links it all: it indexes the name table, and the
 * conversions check it against kTaskTypeCount before trusting it. Both lookups from outside data,
 * by name and by number, return an empty optional on bad input instead of a default type.
 */
#include "quests/TaskType.h"

namespace game {
namespace {
using T = TaskType;

// The position is the enum value, so Trigger_8 = 20 must stay the 21st string. A string too few
// would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kTaskTypeCount> kNames{
    "Click_Money",           "Click_Leader",
    "Click_Unicorn",         "Click_RedPortal",
    "Click_CyborgHand",      "Click_MoreGames",
    "Click_RateGames",       "Click_WordPalm",
    "Click_NoAds",           "Click_10OnDownPortal",
    "Click_BigPalm",         "Click_BluePortalSwipe",
    "Click_WordPortal",      "Click_TaskYes",
    "Click_RateFive",        "Click_Cat",
    "Click_Corn",            "Click_Leg",
    "Click_Tea",             "Click_BackBluePortal",
    "Trigger_8",             "TriggerAccelerometer_8andSide",
    "Accelerometer_Side",    "AccelerometerClick_Owl",
    "HideExit_Exit",         "HideExit_Hide",
    "Shake_KnockKnock",      "Shake_Earthquake",
    "Shake_LadyPalm",        "Shake_Shaker",
    "Click_NotTouchPortals", "Click_BloodFinger",
    "Click_IceCream",        "Click_MansInBlackDevice",
    "Click_Rainbow",         "Click_DarkSkinFinger",
    "Click_MobileTarrowind", "Click_Elephant",
    "Click_WordMistake",     "Click_Back",
    "Click_NoAdvice",        "HideExit_Exit_2",
    "HideExit_Exit_3",       "Shake_Shake",
    "Shake_SkeletArm",       "Swipe_portalsSwipe",
    "Accelerometer_SideRight", "Wait_Wait",
    "Shake_Tutor",           "Trigger_Tutor",
    "Click_RedPortalTutor",  "Click_OkTutor",
};
}  // namespace

// The 13 types left out are those whose names start with Shake, Accelerometer or
// TriggerAccelerometer, plus Click_NoAds and Click_NoAdvice. The size is written here and in the
// header, so change both together; a missing entry would be filled with value 0, Click_Money.
const std::array<TaskType, kTaskTypeCount - 13> kFixedTaskOrder{
    T::Click_Elephant,      T::Trigger_Tutor,        T::Click_RedPortalTutor, T::Click_OkTutor,
    T::Click_Unicorn,       T::Click_Money,          T::Trigger_8,            T::HideExit_Exit_2,
    T::Click_Corn,          T::Click_RedPortal,      T::Click_WordMistake,    T::Click_Rainbow,
    T::Click_IceCream,      T::Click_WordPortal,     T::Wait_Wait,            T::Click_MoreGames,
    T::Click_CyborgHand,    T::HideExit_Exit,        T::Click_Cat,            T::Click_TaskYes,
    T::Click_MansInBlackDevice, T::HideExit_Exit_3,  T::Click_RateGames,      T::Click_Leader,
    T::Click_DarkSkinFinger, T::Click_Leg,           T::Click_BigPalm,        T::Click_WordPalm,
    T::Click_MobileTarrowind, T::Click_NotTouchPortals, T::Click_BloodFinger, T::Click_Tea,
    T::HideExit_Hide,       T::Click_10OnDownPortal, T::Click_BackBluePortal, T::Click_BluePortalSwipe,
    T::Click_RateFive,      T::Click_Back,           T::Swipe_portalsSwipe,
};

std::string TaskTypeName(TaskType type) {
    const auto v = static_cast<int32_t>(type);
    // An enum with a fixed underlying type can hold any int32_t, for example after a cast from a
    // stored number, so the index is checked first: 60 gives "60".
    if (v < 0 || v >= kTaskTypeCount) return std::to_string(v);
    return std::string(kNames[static_cast<size_t>(v)]);
}

std::optional<TaskType> ParseTaskType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<TaskType>(i);
    return std::nullopt;
}

std::optional<TaskType> TaskTypeFromValue(int32_t value) {
    if (value < 0 || value >= kTaskTypeCount) return std::nullopt;
    return static_cast<TaskType>(value);
}

std::optional<int> TaskStepCount(TaskType type) {
    // Without this check a number outside the catalogue would fall to the default case and count
    // as a one-step quest.
    if (!TaskTypeFromValue(static_cast<int32_t>(type))) return std::nullopt;
    switch (type) {
        case T::Click_10OnDownPortal: return 10;
        case T::Click_WordPortal:
        case T::Trigger_8:
        case T::Trigger_Tutor: return 7;
        case T::TriggerAccelerometer_8andSide: return 8;
        case T::AccelerometerClick_Owl:
        case T::Shake_LadyPalm:
        case T::Shake_Shaker:
        case T::Shake_SkeletArm:
        case T::Swipe_portalsSwipe: return 2;
        case T::HideExit_Exit:
        case T::HideExit_Exit_2:
        case T::HideExit_Exit_3:
        case T::Click_OkTutor: return std::nullopt;
        default: return 1;
    }
}

}  // namespace game
