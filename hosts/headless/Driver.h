#pragma once
// The automation driver: runs script commands against an engine, one answer line per
// command ("ok", the dump JSON, or "error: ..."). The commands live in one table
// (Driver::Commands) from which the help text and the README's list are made.
//
// Selectors: name:PATH, click:OPERATION, quest:TYPE, text:NAME:WORD, or X,Y (canvas pixels).
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hosts {

// What the driver can learn of the game beyond the engine (filled in by the host).
struct GameProbe {
    std::function<nlohmann::json()> quest;   // {type, number, count, open} or null
    std::function<nlohmann::json()> charge;  // {energy, max, seconds} or null
    std::function<nlohmann::json()> finished;  // quests solved (a skipped one comes round again), or null
};

struct DriverOptions {
    GameProbe probe;
    // Renders the current frame to a PNG; returns false with *error set on failure.
    std::function<bool(engine::Engine&, const std::string&, std::string*)> screenshot;
    double frameSeconds = 1.0 / 60.0;
    // Runs one frame the host's way and returns false once the run is over (the window was
    // closed: the app has quit then). Unset: the driver runs engine frames of frameSeconds
    // on a virtual clock.
    std::function<bool()> step;
};

// Longest span one command may run, in seconds of game time (a day).
inline constexpr double kMaxCommandSeconds = 86400;

class Driver {
public:
    Driver(engine::Engine& engine, DriverOptions options);

    struct Answer {
        bool ok = true;
        bool quit = false;  // the app was told to quit: the run ends
        std::string line;
    };

    // One row of the command table. `name` may be two words ("expect text").
    struct Command {
        std::string_view name;
        std::string_view args;  // as shown in help, e.g. "SEL [S]"
        std::string_view help;  // one line
        size_t minArgs = 0, maxArgs = 0;  // words after the name; SIZE_MAX: no upper limit
        Answer (Driver::*handler)(std::span<const std::string> args);
    };
    static std::span<const Command> Commands();
    // "name args  help" per command, aligned, for --help.
    static std::string HelpText();
    // The README's command list: one "- `name args`: help" line per command.
    static std::string MarkdownList();

    // Runs one command line. Blank lines and lines starting with '#' answer nothing (empty line).
    Answer Execute(const std::string& line);

    // Runs a whole script. Not interactive: stops at the first error and returns 1.
    // Interactive (standard input): answers each command as it arrives, flushing, goes on
    // after errors and returns 1 at the end if any command failed.
    int Run(std::istream& in, std::ostream& out, bool interactive);

    nlohmann::json Dump(engine::GameObject* root = nullptr);

    // Runs n frames (the host's, or virtual ones); false when the run ended meanwhile.
    bool Frames(long n);

    // A selector resolved to a point on the canvas and, when it names one, an object.
    struct Target {
        engine::Vec2 point;
        engine::GameObject* object = nullptr;
        bool interactable = false;
        std::string guiOperation;  // an immediate-mode button's (object is null then)
    };
    std::optional<Target> Resolve(const std::string& selector, std::string* why);
    // What takes a press at t.point instead of the target, e.g. "covered at 540,960 by
    // Canvas/Tutorial/Panel"; nothing when the press reaches the target's own handler, or when
    // the target does not rely on pointer dispatch (a point, or an object without operations
    // or a pointer handler of its own). With forDrag, reaching the target's drag handler will do.
    std::optional<std::string> CoveredBy(const Target& t, bool forDrag = false);

private:
    static Answer Fail(std::string why) { return {false, false, "error: " + std::move(why)}; }
    Answer Ok() { return {true, _engine.quitRequested(), "ok"}; }
    Answer Stroke(const std::vector<engine::Vec2>& points, double seconds);
    // Runs frames until done() holds or `seconds` of game time pass.
    bool WaitUntil(const std::function<bool()>& done, double seconds);

    Answer CmdWait(std::span<const std::string>);
    Answer CmdFrames(std::span<const std::string>);
    Answer CmdWaitFor(std::span<const std::string>);
    Answer CmdWaitForScene(std::span<const std::string>);
    Answer CmdWaitForQuest(std::span<const std::string>);
    Answer CmdTap(std::span<const std::string>);
    Answer CmdPress(std::span<const std::string>);
    Answer CmdMove(std::span<const std::string>);
    Answer CmdRelease(std::span<const std::string>);
    Answer CmdDrag(std::span<const std::string>);
    Answer CmdPath(std::span<const std::string>);
    Answer CmdKey(std::span<const std::string>);
    Answer CmdAccel(std::span<const std::string>);
    Answer CmdShake(std::span<const std::string>);
    Answer CmdFocus(std::span<const std::string>);
    Answer CmdPause(std::span<const std::string>);
    Answer CmdQuit(std::span<const std::string>);
    Answer CmdClock(std::span<const std::string>);
    Answer CmdScreenshot(std::span<const std::string>);
    Answer CmdDump(std::span<const std::string>);
    Answer CmdExpectScene(std::span<const std::string>);
    Answer CmdExpectQuest(std::span<const std::string>);
    Answer CmdExpectVisible(std::span<const std::string>);
    Answer CmdExpectAbsent(std::span<const std::string>);
    Answer CmdExpectText(std::span<const std::string>);
    Answer CmdExpectPref(std::span<const std::string>);

    std::string CurrentQuest();

    engine::Engine& _engine;
    DriverOptions _opt;
};

// Splits a command line into words; "double quoted" parts stay whole.
std::vector<std::string> SplitCommand(const std::string& line);

}  // namespace hosts
