/*
 * Builds a small scene that exercises texts, images, buttons, prefs and coroutines.
 * RegisterDemoScene gives the engine a builder, which creates the objects and hands DemoCounter
 * pointers to the two texts and the gauge. After that each button callback changes the count,
 * stores it and redraws through Show, while the Tick coroutine rewrites the clock on its own.
 */
#include "hosts/DemoScene.h"

#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

namespace hosts {
namespace {

// Counts taps, keeps the count in the store and ticks a clock every half second.
class DemoCounter : public engine::Component {
public:
    static inline const std::string CountKey = "Demo.Count";
    // Not owned: the scene builder fills these three in after adding the component, and each is
    // tested for null before use.
    engine::Text* counter = nullptr;
    engine::Text* clock = nullptr;
    engine::Image* gauge = nullptr;

    void Start() override {
        // A store without this key gives 0, so the count goes on from the last stored value or
        // starts fresh.
        _count = GetEngine().prefs().GetInt(CountKey, 0);
        Show();
        StartCoroutine(Tick(this));
    }
    void OnClick_Add() {
        ++_count;
        GetEngine().prefs().SetInt(CountKey, _count);
        Show();
    }
    void OnClick_Reset() {
        _count = 0;
        GetEngine().prefs().SetInt(CountKey, 0);
        Show();
    }

private:
    // Has no end of its own. It counts finished waits, not measured time: after three passes the
    // text is "1.5 s". The count is not stored, so a new component starts from zero.
    static engine::Routine Tick(DemoCounter* self) {
        for (;;) {
            co_await engine::WaitForSeconds{0.5};
            self->_halfSeconds++;
            if (self->clock) self->clock->text = fmt::format("{:.1f} s", self->_halfSeconds * 0.5);
        }
    }
    void Show() {
        if (counter) counter->text = fmt::format("Taps: {}", _count);
        // The remainder runs from 0 to 10, so the fill stays within 0.0 to 1.0: 7 taps give 0.7,
        // 10 fill the gauge and the 11th empties it, while the text keeps the full count.
        if (gauge) gauge->fillAmount = static_cast<float>(_count % 11) / 10.0f;
    }
    int _count = 0;
    int _halfSeconds = 0;
};

// The box height follows the text size: size 80 gives a box 128 high.
engine::Text& AddText(engine::GameObject& parent, const char* name, const std::string& s, float y, float size,
                      engine::Color color) {
    return engine::AddLabel(parent, name, s, size, color, engine::Rect{90, y, 900, size * 1.6f});
}

// Both buttons share one column and a height of 160, so the y values 1100 and 1320 leave a gap of
// 60 between them.
engine::Button& AddButton(engine::GameObject& parent, const char* name, const char* label, float y,
                          engine::Color color, std::string op, std::function<void()> fn) {
    return engine::AddLabelledButton(parent, name, {240, y, 600, 160}, color, 40, label, 64, engine::Color::White(), op,
                                     std::move(fn));
}

}  // namespace

void RegisterDemoScene(engine::Engine& engine) {
    engine.RegisterScene("Demo", [](engine::Engine& e) {
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& bgObj = e.CreateObject("Background", &canvas);
        engine::EnsureRectTransform(bgObj).Stretch();
        auto& bg = bgObj.AddComponent<engine::Image>();
        bg.color = engine::Color::Rgb(0x2b1e5c);
        // The background covers the whole canvas, so it is kept out of hit testing and leaves taps
        // to the buttons.
        bg.raycastTarget = false;

        auto& counter = canvas.AddComponent<DemoCounter>();
        AddText(canvas, "Title", "Engine demo", 220, 96, engine::Color::Rgb(0xffd54a));
        // Only a placeholder: Show replaces it with the stored count once Start runs.
        counter.counter = &AddText(canvas, "Counter", "Taps: 0", 520, 80, engine::Color::White());
        counter.clock = &AddText(canvas, "Clock", "0.0 s", 660, 56, engine::Color::Rgb(0xb9a7ff));

        auto& gaugeBack = e.CreateObject("GaugeBack", &canvas);
        engine::EnsureRectTransform(gaugeBack).SetRect(140, 820, 800, 60);
        auto& back = gaugeBack.AddComponent<engine::Image>();
        back.color = engine::Color::Rgb(0x150f2e);
        back.raycastTarget = false;
        // A stretched child of the back panel, so it takes that 800 by 60 box and the horizontal
        // fill shows as a part of it.
        auto& gaugeObj = e.CreateObject("Gauge", &gaugeBack);
        engine::EnsureRectTransform(gaugeObj).Stretch();
        auto& gauge = gaugeObj.AddComponent<engine::Image>();
        gauge.color = engine::Color::Rgb(0x4ade80);
        gauge.type = engine::Image::Type::Filled;
        gauge.fillMethod = engine::FillMethod::Horizontal;
        gauge.fillAmount = 0;
        gauge.raycastTarget = false;
        counter.gauge = &gauge;

        // The callbacks keep this bare pointer, so the counter component must live as long as the
        // buttons can be tapped. Both hang under the same canvas.
        auto* c = &counter;
        AddButton(canvas, "AddButton", "Tap me", 1100, engine::Color::Rgb(0xe0457b), "OnClick_Add",
                  [c] { c->OnClick_Add(); });
        AddButton(canvas, "ResetButton", "Reset", 1320, engine::Color::Rgb(0x3b82f6), "OnClick_Reset",
                  [c] { c->OnClick_Reset(); });
    });
}

}  // namespace hosts
