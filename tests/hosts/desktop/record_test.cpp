// A person's session in the window, recorded as a script and replayed headless.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hosts/DemoScene.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Recorder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// SDL_Event is a union, so the type decides which member gets the position: motion and button
// events keep x and y at different offsets. Positions are window pixels, so in the 540 x 960
// window 270,590 lands on canvas 540,1180.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
    }
    return ev;
}

// For button events only: with a motion type, writing the button field would overwrite part of the
// motion data that shares the union.
SDL_Event Right(Uint32 type, int x, int y) {
    SDL_Event ev = Mouse(type, x, y);
    ev.button.button = SDL_BUTTON_RIGHT;
    return ev;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = k;
    return ev;
}

// The dump without what only matches to a frame: the time, and the clock text it drives.
nlohmann::json EndState(hosts::Driver& d) {
    // Works on its own copy of the dump, so erasing fields leaves the driver's engine untouched
    // and two results can be compared with ==.
    auto j = d.Dump();
    j.erase("time");
    for (auto& o : j["objects"])
        if (o["path"] == "Canvas/Clock") o.erase("text");
    return j;
}

}  // namespace

TEST(RecordReplay, AWindowSessionReplaysHeadlessToTheSameEndState) {
    engine::Engine window;
    hosts::RegisterDemoScene(window);
    window.LoadSceneNow("Demo");
    std::stringstream script;
    hosts::Recorder recorder(window, script);

    desktop::DesktopOptions opt;  // 540 x 960: window pixels are half canvas pixels
    opt.vsync = false;
    opt.recorder = &recorder;
    opt.drive = [](const std::function<bool()>& step) {
        // Steps up to n frames and stops early once step() returns false. Pushed events wait in
        // SDL's queue until a later step, so the run() calls between pushes decide which events
        // share a frame.
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!step()) return false;
            return true;
        };
        // Takes the event by value to have an address to pass; SDL copies it into its queue. A
        // result of 1 means queued, 0 filtered out, and a negative value an error.
        auto push = [](SDL_Event ev) { EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); };
        run(3);
        for (int tap = 0; tap < 2; ++tap) {  // the demo's "Tap me" button, canvas 540,1180
            push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 590));
            run(2);
            push(Mouse(SDL_MOUSEBUTTONUP, 270, 590));
            run(4);
        }
        // A stroke over the background, two moves in one frame among them.
        push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
        run(1);
        // Both moves are queued before the next step. Only the later one, 120,140, is expected in
        // the script, as "move 240.0,280.0".
        push(Mouse(SDL_MOUSEMOTION, 110, 120));
        push(Mouse(SDL_MOUSEMOTION, 120, 140));
        run(2);
        push(Mouse(SDL_MOUSEMOTION, 130, 150));
        run(1);
        push(Mouse(SDL_MOUSEBUTTONUP, 130, 150));
        run(3);
        push(Key(SDL_KEYDOWN, SDLK_LEFT));
        run(4);
        push(Key(SDL_KEYUP, SDLK_LEFT));
        push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
        run(2);
        // The same key toggles. Leaving is expected as focus off then pause on, and coming back in
        // the reverse order, pause off then focus on.
        push(Key(SDL_KEYDOWN, SDLK_h));  // away...
        run(1);
        push(Key(SDL_KEYDOWN, SDLK_h));  // ...and back
        run(1);
        push(Key(SDL_KEYDOWN, SDLK_s));
        run(3);
        // A third tap on the same button after the return, which brings the expected count to 3.
        push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 590));
        run(1);
        push(Mouse(SDL_MOUSEBUTTONUP, 270, 590));
        run(20);
        return 0;
    };
    ASSERT_EQ(desktop::Run(window, opt), 0);
    EXPECT_EQ(window.prefs().GetInt("Demo.Count"), 3);

    const std::string text = script.str();
    // Each entry is searched for on its own, so the order between entries is not checked. Only the
    // two-line entries also require their lines to be adjacent.
    for (const char* line : {"press click:OnClick_Add\n", "press 200.0,200.0\n", "move 240.0,280.0\n",
                             "move 260.0,300.0\n", "release\n", "accel -1 0 -1\n", "key left\n", "accel 0 0 -1\n",
                             "key escape\n", "focus off\npause on\n", "pause off\nfocus on\n", "shake\n", "wait ",
                             "quit\n"})
        EXPECT_NE(text.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << text;
    // Window 110,120 doubled: the first of the two moves queued for one frame, overtaken by the
    // second.
    EXPECT_EQ(text.find("move 220.0,240.0"), std::string::npos) << "a move the game never saw:\n" << text;

    engine::Engine headless;
    hosts::RegisterDemoScene(headless);
    headless.LoadSceneNow("Demo");
    hosts::Driver replay(headless, hosts::DriverOptions{});
    std::stringstream in(text), out;
    EXPECT_EQ(replay.Run(in, out, false), 0) << out.str();
    EXPECT_TRUE(headless.quitRequested());
    EXPECT_EQ(headless.prefs().GetInt("Demo.Count"), 3);
    // This driver runs no script; it wraps the window's engine only so that both end states come
    // from the same Dump().
    hosts::Driver seen(window, hosts::DriverOptions{});
    EXPECT_EQ(EndState(replay), EndState(seen));
    // Each command's own frames are counted: the replay ends within half a frame of the window.
    EXPECT_NEAR(headless.clock().unscaledTime(), window.clock().unscaledTime(), 0.6 / 60) << text;
}

TEST(RecordReplay, TheRightButtonsHeldFingerIsRecordedAsASecondFinger) {
    engine::Engine window;
    hosts::RegisterDemoScene(window);
    window.LoadSceneNow("Demo");
    std::stringstream script;
    hosts::Recorder recorder(window, script);
    desktop::DesktopOptions opt;  // 540 x 960
    opt.vsync = false;
    opt.recorder = &recorder;
    opt.drive = [](const std::function<bool()>& step) {
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!step()) return false;
            return true;
        };
        auto push = [](SDL_Event ev) { EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); };
        run(2);
        // This press is expected in the script with finger number 1, while the left button's lines
        // carry no number.
        push(Right(SDL_MOUSEBUTTONDOWN, 270, 590));  // holds "Tap me"
        run(2);
        // While it is held the left button taps Reset, then "Tap me" is let go: one count.
        push(Mouse(SDL_MOUSEMOTION, 270, 700));
        push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 700));
        run(2);
        push(Mouse(SDL_MOUSEBUTTONUP, 270, 700));
        run(2);
        // The button comes up over Reset's position, yet the expected count still includes a click
        // on "Tap me": the held finger does not follow the pointer there.
        push(Right(SDL_MOUSEBUTTONUP, 270, 700));
        run(5);
        return 0;
    };
    window.prefs().SetInt("Demo.Count", 5);  // Reset must bring it to 0 first
    ASSERT_EQ(desktop::Run(window, opt), 0);
    // 5 is reset to 0, then the release adds 1. A missed Reset would give 6, and a lost second
    // finger, or an Add before the Reset, would give 0.
    EXPECT_EQ(window.prefs().GetInt("Demo.Count"), 1);
    const std::string text = script.str();
    // The newline in each entry matters: without it, "release" would also be found inside "release
    // 1".
    for (const char* line : {"press click:OnClick_Add 1\n", "press click:OnClick_Reset\n", "release\n", "release 1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << text;

    engine::Engine headless;
    hosts::RegisterDemoScene(headless);
    headless.LoadSceneNow("Demo");
    // The starting count is not part of the script, so the replay has to be given the same 5
    // before it runs.
    headless.prefs().SetInt("Demo.Count", 5);
    hosts::Driver replay(headless, hosts::DriverOptions{});
    std::stringstream in(text), out;
    EXPECT_EQ(replay.Run(in, out, false), 0) << out.str();
    EXPECT_EQ(headless.prefs().GetInt("Demo.Count"), 1) << text;
}

namespace {

// Changes what is shown every other frame.
class Blinker : public engine::Component {
public:
    int frames = 0;
    // Not owned, and used without a null check, so it must be set before the first Update().
    engine::Image* image = nullptr;
    void Update() override {
        // Acts on odd frames and alternates the colour: frame 1 sets white, 3 sets 0x336699, 5
        // sets white again. Setting one colour each time would leave nothing new to present.
        if (++frames % 2 == 1) image->color = frames % 4 == 1 ? engine::Color::White() : engine::Color::Rgb(0x336699);
    }
};

}  // namespace

TEST(WindowFrames, ARunEndsAfterTheGivenNumberOfPresentedFrames) {
    engine::Engine e;
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& pic = e.CreateObject("Picture", &canvas);
    engine::EnsureRectTransform(pic).SetRect(100, 100, 300, 300);
    auto& blinker = canvas.AddComponent<Blinker>();
    blinker.image = &pic.AddComponent<engine::Image>();
    desktop::DesktopOptions opt;
    opt.vsync = false;
    // Counts presented frames, not updates, so the run lasts longer than three updates when some
    // frames change nothing.
    opt.maxFrames = 3;
    ASSERT_EQ(desktop::Run(e, opt), 0);
    // Frames 1, 3 and 5 change the picture; 2 and 4 present nothing.
    EXPECT_EQ(blinker.frames, 5);
    // Reaching the frame limit also leaves the engine with its quit request set.
    EXPECT_TRUE(e.quitRequested());
}
