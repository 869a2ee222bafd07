#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {
// Hides its own object as soon as it is enabled, as a window that is not wanted does.
struct HideOnEnable : engine::Component {
    int enables = 0;
    void OnEnable() override {
        ++enables;
        gameObject().SetActive(false);
    }
};
struct Counter : engine::Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
};
}  // namespace

TEST(Activation, AnObjectSwitchedOffByItsOwnOnEnableStaysOff) {
    engine::Engine engine;
    auto& obj = engine.CreateObject("Window");
    obj.SetActive(false);
    auto& hide = obj.AddComponent<HideOnEnable>();
    auto& later = engine.CreateObject("Child", &obj).AddComponent<Counter>();
    obj.SetActive(true);
    EXPECT_EQ(hide.enables, 1);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_FALSE(obj.activeInHierarchy());
    EXPECT_EQ(later.awakes, 0);  // the activation ended with the switch-off
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(obj.activeInHierarchy());
}
