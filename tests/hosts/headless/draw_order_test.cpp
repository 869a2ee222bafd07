#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "hosts/headless/Scan.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Overlapping world sprites whose sorting order disagrees with their hierarchy order, a
// canvas hanging under a world object, and a canvas nested in another one.
struct OverlapScene : ::testing::Test {
    Engine engine;

    void SetUp() override {
        auto& cam = engine.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>().orthographicSize = 5;  // 192 px per unit, world origin at (540, 960)

        auto& holder = engine.CreateObject("Holder");
        auto& hud = engine.CreateObject("Hud", &holder);
        hud.AddComponent<Canvas>();
        UiButton("HudButton", hud, {600, 1000, 300, 300});

        auto& parent = engine.CreateObject("Parent");
        Sprite("Child", &parent, {-1, 0}, 1, 4);
        Sprite("A", nullptr, {0, 0}, 2, 3);
        Sprite("B", nullptr, {0.5f, 0}, 2, 1);

        auto& sheet = engine.CreateObject("Sheet");
        sheet.AddComponent<Canvas>().sortingOrder = 10;
        UiButton("SheetButton", sheet, {200, 0, 400, 200});
        auto& main = engine.CreateObject("Main");
        main.AddComponent<Canvas>();
        auto& inner = engine.CreateObject("Inner", &main);
        inner.AddComponent<RectTransform>().Stretch();
        inner.AddComponent<Canvas>().sortingOrder = 50;  // drawn with its parent's tree
        UiButton("InnerButton", inner, {0, 0, 400, 200});
        engine.Frame(1.0 / 60);
    }

    void Sprite(const char* name, GameObject* parent, Vec2 at, float size, int order) {
        auto& o = engine.CreateObject(name, parent);
        o.transform.localPosition = {at.x, at.y, 0};
        auto& s = o.AddComponent<SpriteRenderer>();
        s.size = {size, size};
        s.sortingOrder = order;
        o.AddComponent<BoxCollider2D>().size = {size, size};
        o.AddComponent<EventTrigger>().AddListener(EventTriggerType::PointerClick, std::string("On") + name,
                                                   [](PointerEventData&) {});
    }
    void UiButton(const char* name, GameObject& parent, Rect r) {
        auto& o = engine.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().SetRect(r.x, r.y, r.w, r.h);
        o.AddComponent<Image>();
        o.AddComponent<Button>().onClick.AddListener(std::string("On") + name, [] {});
    }

    // What the driver's selectors settle on: the last scanned interactable object there.
    GameObject* DriverTopMost(Vec2 p) {
        const auto seen = hosts::ScanVisible(engine);
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->object && it->interactable && !it->ops.empty() && it->rect.Contains(p)) return it->object;
        return nullptr;
    }
};

}  // namespace

TEST_F(OverlapScene, TheDriversTopMostMatchIsWhatATapThereHits) {
    struct Case {
        Vec2 at;
        const char* expected;
    };
    const Case cases[] = {
        {{500, 900}, "A"},            // A and B: A sorts higher though created first
        {{800, 900}, "B"},            // B alone
        {{400, 960}, "Child"},        // a child sprite sorting above a later root
        {{650, 1050}, "HudButton"},   // a canvas under a world object covers the world
        {{300, 100}, "SheetButton"},  // a higher root canvas covers a nested one's own order
        {{100, 100}, "InnerButton"},
    };
    auto& events = engine.Get<EventSystem>();
    for (const auto& c : cases) {
        auto hit = events.HitTest(c.at);
        ASSERT_TRUE(hit && hit->handler) << c.expected;
        EXPECT_EQ(hit->handler->name, c.expected);
        GameObject* driver = DriverTopMost(c.at);
        ASSERT_NE(driver, nullptr) << c.expected;
        EXPECT_EQ(driver, hit->handler) << "driver picks " << driver->name << ", a tap hits " << hit->handler->name;
    }
}
