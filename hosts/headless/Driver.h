#pragma once
// The automation driver: runs script commands against a headless engine, one answer
// line per command ("ok", the dump JSON, or "error: ...").
//
// Selectors: name:PATH, click:OPERATION, quest:TYPE, text:NAME:WORD, or X,Y (canvas pixels).
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hosts {

// What the driver can learn of the game beyond the engine (filled in by the host).
struct GameProbe {
    std::function<nlohmann::json()> quest;   // {type, number, count, open} or null
    std::function<nlohmann::json()> charge;  // {energy, max, seconds} or null
};

struct DriverOptions {
    GameProbe probe;
    // Renders the current frame to a PNG; returns false with *error set on failure.
    std::function<bool(engine::Engine&, const std::string&, std::string*)> screenshot;
    double frameSeconds = 1.0 / 60.0;
};

class Driver {
public:
    Driver(engine::Engine& engine, DriverOptions options);

    struct Answer {
        bool ok = true;
        bool quit = false;  // the app was told to quit: the run ends
        std::string line;
    };
    // Runs one command line. Blank lines and lines starting with '#' answer nothing (empty line).
    Answer Execute(const std::string& line);

    // Runs a whole script. Not interactive: stops at the first error and returns 1.
    // Interactive (standard input): answers each command as it arrives, flushing, goes on
    // after errors and returns 1 at the end if any command failed.
    int Run(std::istream& in, std::ostream& out, bool interactive);

    nlohmann::json Dump();

    // Runs n frames of the fixed frame time.
    void Frames(int n);

    // A selector resolved to a point on the canvas and, when it names one, an object.
    struct Target {
        engine::Vec2 point;
        engine::GameObject* object = nullptr;
    };
    std::optional<Target> Resolve(const std::string& selector, std::string* why);

private:
    Answer Fail(std::string why) { return {false, false, "error: " + std::move(why)}; }
    Answer Expect(const std::vector<std::string>& args, const std::string& rest);
    Answer Stroke(const std::vector<engine::Vec2>& points, double seconds);

    engine::Engine& _engine;
    DriverOptions _opt;
};

// Splits a command line into words; "double quoted" parts stay whole.
std::vector<std::string> SplitCommand(const std::string& line);

}  // namespace hosts
