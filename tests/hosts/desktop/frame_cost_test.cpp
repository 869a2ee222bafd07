// What a frame costs: a small change redraws only its region and the result matches a
// full redraw; changes too small to see wait for a visible step; the window shows no
// frame before a scene draws something.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/Screenshot.h"
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/SdlRenderer.h"

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using engine::Color;

namespace {

constexpr int kW = 270, kH = 480;  // a quarter of the canvas

// A gradient, so a region copied from the wrong place or redrawn off by a pixel shows.
engine::PictureRegistry& Pictures() {
    static engine::PictureRegistry pictures = [] {
        engine::PictureRegistry p;
        p.Register("sky", {54, 96, [](std::vector<uint32_t>& px, int w, int h) {
                               for (int y = 0; y < h; ++y)
                                   for (int x = 0; x < w; ++x)
                                       px[static_cast<size_t>(y * w + x)] =
                                           0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 2) << 8 | 0x60u;
                           }});
        p.Register("ring", {32, 32, [](std::vector<uint32_t>& px, int w, int) {
                                for (size_t i = 0; i < px.size(); ++i)
                                    px[i] = (i % static_cast<size_t>(w)) < 12 ? 0xFFFFD54Au : 0x80FF4000u;
                            }});
        return p;
    }();
    return pictures;
}

struct Scene {
    engine::Rect button{200, 300, 300, 120};
    Color buttonColor = Color::Rgb(0xF2A81D);
    float ringTurn = 0;
    engine::Rect ring{460, 1500, 160, 160};
    Color label = Color::White();
    bool banner = true;
    engine::Rect clip{0, 1200, 1080, 700};
    bool overlay = false;
    engine::Rect underOverlay{100, 100, 200, 200};
};

void Draw(engine::IRenderer& r, const Scene& s) {
    r.Begin(Color::Black());
    engine::PictureDraw sky;
    sky.picture = "sky";
    sky.dst = {0, 0, 1080, 1920};
    r.DrawPicture(sky);
    r.FillRect(s.underOverlay, Color::Rgb(0x44AA44));
    r.FillRect(s.button, s.buttonColor, 40);
    engine::TextRun run;
    run.utf8 = "Play";
    run.origin = {s.button.x + 60, s.button.y + 20};
    run.size = 80;
    run.color = s.label;
    r.DrawText(run);
    r.PushClip(s.clip);
    engine::PictureDraw ring;
    ring.picture = "ring";
    ring.dst = s.ring;
    ring.rotation = s.ringTurn;
    r.DrawPicture(ring);
    r.FillEllipse({100, 1600, 200, 120}, Color::Rgb(0x3CC878, 0.7f));
    r.PopClip();
    if (s.banner) r.FillRect({0, 1770, 1080, 150}, Color::Rgb(0x202020));
    if (s.overlay) r.FillRect({0, 0, 1080, 1920}, Color::Rgb(0xFAFAFC));
    r.End();
}

std::vector<uint32_t> Pixels(SDL_Renderer* r) {
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4) != 0) return {};
    for (auto& p : px) p &= 0xFFFFFF;
    return px;
}

class ScopedVideo {
public:
    explicit ScopedVideo(const char* driver) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) _old = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~ScopedVideo() {
        if (_old) setenv("SDL_VIDEODRIVER", _old->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> _old;
};

// A hidden window with the accelerated renderer, as the window host draws.
struct GlOutput {
    ScopedVideo video{"offscreen"};
    bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    desktop::WindowPtr window{videoUp ? SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN) : nullptr};
    desktop::RendererPtr sdl{window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED) : nullptr};
    ~GlOutput() {
        sdl.reset();
        window.reset();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

long long Area(const std::vector<SDL_Rect>& parts) {
    long long a = 0;
    for (const SDL_Rect& r : parts) a += static_cast<long long>(r.w) * r.h;
    return a;
}

}  // namespace

TEST(SdlRendererFrameCost, ChangeRedrawsOnlyItsRegionAndLooksLikeAFullRedraw) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool partial;  // redraws less than the whole output
    };
    const Case cases[] = {
        {"a button moved", [](Scene& s) { s.button.x += 40; }, true},
        {"a ring turned inside a clip", [](Scene& s) { s.ringTurn = 30; }, true},
        {"a label recoloured", [](Scene& s) { s.label = Color::Rgb(0x1B2340); }, true},
        {"a banner went", [](Scene& s) { s.banner = false; }, true},
        {"a button at the top and a ring at the bottom changed",
         [](Scene& s) {
             s.button.y -= 30;
             s.ringTurn = 60;
         },
         true},
        {"a clip moved", [](Scene& s) { s.clip.y = 1000; }, false},
        {"most of the screen changed", [](Scene& s) { s.button = {0, 0, 1080, 1400}; }, false},
    };
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;  // the GL driver keeps a few blocks to the end
#endif
    GlOutput out;
    if (!out.sdl) GTEST_SKIP() << "no accelerated renderer here: " << SDL_GetError();
    desktop::FontBook fonts;
    for (const Case& c : cases) {
        Scene before, after;
        c.change(after);
        // Before, after, before again: the last frame is redrawn over the one before it.
        std::vector<uint32_t> got, want;
        std::vector<SDL_Rect> redrawn;
        {
            desktop::SdlRenderer stepped(out.sdl.get(), fonts, &Pictures());
            Draw(stepped, before);
            Draw(stepped, after);
            ASSERT_TRUE(stepped.frameChanged()) << c.what;
            Draw(stepped, before);
            ASSERT_TRUE(stepped.frameChanged()) << c.what;
            redrawn = stepped.redrawn();
            got = Pixels(out.sdl.get());
        }
        {
            desktop::SdlRenderer fresh(out.sdl.get(), fonts, &Pictures());
            Draw(fresh, before);
            want = Pixels(out.sdl.get());
        }
        if (c.partial)
            EXPECT_LT(Area(redrawn) * 8, kW * kH) << c.what << ": redrew " << Area(redrawn) << " pixels";
        else
            EXPECT_EQ(Area(redrawn), kW * kH) << c.what;
        ASSERT_EQ(got.size(), want.size()) << SDL_GetError();
        int differ = 0;
        for (size_t i = 0; i < want.size(); ++i) differ += want[i] != got[i];
        EXPECT_EQ(differ, 0) << c.what << ": pixels differ from a full redraw";
    }
}

// Pictures and text are drawn as their inked part only; the margins they leave out must
// not have shown, however the picture is scaled, turned, mirrored or cut by a fill.
TEST(SdlRendererFrameCost, DrawingOnlyTheInkedPartPaintsWhatTheWholeEntryPaints) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;  // the GL driver keeps a few blocks to the end
#endif
    GlOutput out;
    if (!out.sdl) GTEST_SKIP() << "no accelerated renderer here: " << SDL_GetError();
    engine::PictureRegistry pictures;
    // A soft-edged blob off centre in a wide clear margin, and a picture with no ink at all.
    pictures.Register("blob", {64, 48, [](std::vector<uint32_t>& px, int w, int h) {
                                   for (int y = 0; y < h; ++y)
                                       for (int x = 0; x < w; ++x) {
                                           const int dx = x - 40, dy = y - 20;
                                           const int d2 = dx * dx + dy * dy;
                                           const uint32_t a = d2 < 100 ? 255u : d2 < 160 ? static_cast<uint32_t>(255 - (d2 - 100) * 4) : 0u;
                                           px[static_cast<size_t>(y * w + x)] = a << 24 | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x40u;
                                       }
                               }});
    pictures.Register("clear", {32, 32, [](std::vector<uint32_t>& px, int, int) { std::fill(px.begin(), px.end(), 0u); }});
    auto draw = [&](engine::IRenderer& r) {
        r.Begin(Color::Rgb(0x202840));
        engine::PictureDraw d;
        d.picture = "blob";
        const struct {
            engine::Rect dst;
            float rotation;
            bool flip;
            engine::FillMethod fill;
            float amount;
            bool fromEnd;
        } draws[] = {
            {{40, 60, 64, 48}, 0, false, engine::FillMethod::None, 1, false},
            {{300, 40, 400, 300}, 0, false, engine::FillMethod::None, 1, false},
            {{600, 500, 320, 240}, 33, false, engine::FillMethod::None, 1, false},
            {{80, 600, 320, 240}, -70, true, engine::FillMethod::None, 1, false},
            {{100, 1000, 480, 360}, 20, false, engine::FillMethod::Horizontal, 0.7f, false},
            {{560, 1000, 480, 360}, 0, true, engine::FillMethod::Horizontal, 0.45f, true},
            {{100, 1400, 480, 360}, 0, false, engine::FillMethod::Vertical, 0.4f, false},
            {{600, 1400, 400, 300}, 150, false, engine::FillMethod::Vertical, 0.8f, true},
            {{700, 60, 360, 90}, 0, false, engine::FillMethod::None, 1, false},  // squashed
            {{720, 200, 90, 280}, 10, true, engine::FillMethod::None, 1, false},  // stretched
        };
        for (const auto& x : draws) {
            d.dst = x.dst;
            d.rotation = x.rotation;
            d.flipX = x.flip;
            d.fill = x.fill;
            d.fillAmount = x.amount;
            d.fillFromEnd = x.fromEnd;
            d.tint = Color{1, 1, 1, 0.85f};
            r.DrawPicture(d);
        }
        engine::PictureDraw none;
        none.picture = "clear";
        none.dst = {500, 1800, 100, 100};
        r.DrawPicture(none);
        engine::TextRun run;
        run.utf8 = "Quest 7: find the key";
        run.origin = {60, 1780};
        run.size = 70;
        run.color = Color::Rgb(0xFFD54F);
        r.DrawText(run);
        r.End();
    };
    desktop::FontBook fonts;
    std::vector<uint32_t> trimmed, whole;
    {
        desktop::SdlRenderer r(out.sdl.get(), fonts, &pictures);
        draw(r);
        trimmed = Pixels(out.sdl.get());
    }
    {
        desktop::SdlRenderer r(out.sdl.get(), fonts, &pictures);
        r.SetTrimToInk(false);
        draw(r);
        whole = Pixels(out.sdl.get());
    }
    ASSERT_EQ(trimmed.size(), whole.size()) << SDL_GetError();
    ASSERT_FALSE(whole.empty());
    int differ = 0, far = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == trimmed[i]) continue;
        ++differ;
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((whole[i] >> shift) & 0xFF) - static_cast<int>((trimmed[i] >> shift) & 0xFF)) > 1)
                ++far;
    }
    EXPECT_EQ(far, 0) << differ << " pixels differ, " << far << " channels by more than a level";
    // The pictures did paint: the comparison is not of two empty frames.
    const uint32_t clear = 0x202840u;
    EXPECT_GT(std::count_if(whole.begin(), whole.end(), [&](uint32_t p) { return p != clear; }), 2000);

    // Text drawn 1:1 lands where the screenshot renderer, which draws whole lines, puts it.
    desktop::SoftwareCanvas shot(fonts, &pictures, kW, kH);
    ASSERT_TRUE(shot.ok()) << shot.error();
    draw(shot.renderer());
    auto inkRows = [&](auto pixel) {
        SDL_Rect box{kW, kH, 0, 0};
        int right = -1, bottom = -1;
        for (int y = 1780 * kH / 1920; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if ((pixel(x, y) & 0xFFFFFF) != clear && ((pixel(x, y) >> 16) & 0xFF) > 0xC0) {
                    box.x = std::min(box.x, x), box.y = std::min(box.y, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        return std::vector<int>{box.x, box.y, right, bottom};
    };
    const auto inGl = inkRows([&](int x, int y) { return trimmed[static_cast<size_t>(y * kW + x)]; });
    const auto inShot = inkRows([&](int x, int y) { return shot.Pixel(x, y); });
    EXPECT_GE(inGl[2], inGl[0] + 20) << "the text drew";
    EXPECT_EQ(inGl, inShot) << "text box (left, top, right, bottom) in the window vs the screenshot";
}

TEST(SdlRendererFrameCost, ChangeUnderAnOpaqueOverlayDrawsNothing) {
    desktop::FontBook fonts;
    desktop::SoftwareCanvas canvas(fonts, &Pictures(), kW, kH);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    Scene s;
    s.overlay = true;
    Draw(canvas.renderer(), s);
    s.underOverlay.x += 100;
    s.ringTurn = 45;
    Draw(canvas.renderer(), s);
    EXPECT_FALSE(canvas.renderer().frameChanged());
    s.overlay = false;  // uncovered: what changed beneath now shows
    Draw(canvas.renderer(), s);
    EXPECT_TRUE(canvas.renderer().frameChanged());
    EXPECT_EQ(canvas.Pixel(100 * kW / 1080 + 30, 100 * kH / 1920 + 10) & 0xFFFFFF, 0x44AA44u);
}

TEST(SdlRendererFrameCost, ChangesTooSmallToSeeWaitForAVisibleStep) {
    desktop::FontBook fonts;
    desktop::SoftwareCanvas canvas(fonts, &Pictures(), kW, kH);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    auto& r = canvas.renderer();
    Scene s;
    Draw(r, s);
    // Half an output pixel (two canvas pixels at this size): held.
    s.button.x += 2;
    Draw(r, s);
    EXPECT_FALSE(r.frameChanged()) << "moved under an output pixel";
    // The animation stopped there: its last frame is drawn after all.
    Draw(r, s);
    EXPECT_TRUE(r.frameChanged()) << "the held frame repeats";

    // A slow fade: two levels of 255 from what is shown are held, three and a half drawn.
    const Color base = s.buttonColor;
    s.buttonColor.a = base.a - 2.0f / 255;
    Draw(r, s);
    EXPECT_FALSE(r.frameChanged()) << "two levels";
    s.buttonColor.a = base.a - 3.5f / 255;
    Draw(r, s);
    EXPECT_TRUE(r.frameChanged()) << "three and a half levels from what is shown";
    // A step of a whole output pixel shows at once.
    s.button.x += 4;
    Draw(r, s);
    EXPECT_TRUE(r.frameChanged()) << "one output pixel";

    // A steady crawl is drawn at least every kMaxHeldFrames + 1 frames.
    int held = 0;
    for (int i = 0; i < desktop::SdlRenderer::kMaxHeldFrames + 1; ++i) {
        s.button.y += 0.25f;
        Draw(r, s);
        if (!r.frameChanged()) ++held;
    }
    EXPECT_EQ(held, desktop::SdlRenderer::kMaxHeldFrames);

    // A visible turn is drawn at once.
    s.ringTurn += 10;
    Draw(r, s);
    EXPECT_TRUE(r.frameChanged());
}


// A fading-in label's first frames paint nothing: no text is shaped or kept for them.
TEST(SdlRendererFrameCost, WhatPaintsNothingMakesNoTexture) {
    desktop::FontBook fonts;
    desktop::SoftwareCanvas canvas(fonts, nullptr, kW, kH);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    auto& r = canvas.renderer();
    engine::TextRun run;
    run.utf8 = "Portals";
    run.size = 80;
    run.color = Color{1, 1, 1, 0.001f};
    r.Begin(Color::Black());
    r.DrawText(run);
    r.End();
    EXPECT_EQ(r.cachedTextLines(), 0u);
    run.color.a = 0.05f;
    r.Begin(Color::Black());
    r.DrawText(run);
    r.End();
    EXPECT_EQ(r.cachedTextLines(), 1u);
}

// A first scene that only passes on to the next must not show as a black window.
TEST(DesktopHostFrames, FirstPresentedFrameIsTheFirstSceneThatDraws) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;  // the GL driver keeps a few blocks to the end
#endif
    ScopedVideo video("offscreen");
    engine::Engine e;
    e.RegisterScene("Gate", [](engine::Engine& en) {
        en.CreateObject("Gate");
        en.LoadSceneAsync("Painted");
    });
    e.RegisterScene("Painted", [](engine::Engine& en) {
        auto& canvas = en.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& backdrop = en.CreateObject("Backdrop", &canvas);
        backdrop.AddComponent<engine::RectTransform>().Stretch();
        backdrop.AddComponent<engine::Image>().color = Color::Rgb(0xC03020);
    });
    e.LoadSceneNow("Gate");
    std::vector<uint32_t> presented;
    desktop::DesktopOptions o;
    o.width = 90;
    o.height = 160;
    o.maxFrames = 1;
    o.beforePresent = [&](SDL_Renderer* r) {
        uint32_t px = 0;
        const SDL_Rect at{45, 80, 1, 1};
        SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        presented.push_back(px & 0xFFFFFF);
    };
    ASSERT_EQ(desktop::Run(e, o), 0);
    ASSERT_FALSE(presented.empty());
    EXPECT_EQ(presented.front(), 0xC03020u) << "the first frame on screen is the painted scene";
}
