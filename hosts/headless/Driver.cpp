// Automation driver. Sections: parsing, the command table, selectors, commands,
// expectations, dump, running a script.
#include "hosts/headless/Driver.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiQuery.h"
#include "hosts/headless/Scan.h"
#include "hosts/headless/Session.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <thread>

namespace hosts {
namespace {

using Args = std::span<const std::string>;

// The whole word must be a finite number. std::stod stops at the first character it cannot use, so
// "12abc" reads 12 with two characters used and is refused; "inf" and "nan" fail the finite test.
// Its exceptions, for no number or one out of range, become an empty result.
std::optional<double> Number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Splits at the first comma, so "10,20,30" fails because "20,30" is not a number. Callers also use
// it to tell a point from an object selector.
std::optional<engine::Vec2> Point(const std::string& s) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto x = Number(s.substr(0, comma)), y = Number(s.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return engine::Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Searching backwards from position 0 can match at the start only, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A span of game time a command may run: 0 to a day.
std::optional<double> Seconds(const std::string& s) {
    auto v = Number(s);
    if (!v || *v < 0 || *v > kMaxCommandSeconds) return std::nullopt;
    return v;
}

const std::string kSecondsLimit = fmt::format("0 to {:.0f} seconds", kMaxCommandSeconds);

constexpr double kDefaultWaitFor = 10;

// Fingers a script may use: as many as a hand on a phone.
constexpr int kMaxFinger = 9;
const std::string kFingerRange = fmt::format("a finger is a whole number from 0 to {}", kMaxFinger);

// The optional finger word at `index`: 0 when absent, nothing when it is not a finger.
std::optional<int> Finger(Args a, size_t index) {
    if (a.size() <= index) return 0;
    const std::string& s = a[index];
    // Requiring exactly one character also refuses "10", "-1" and an empty quoted word.
    if (s.size() != 1 || s[0] < '0' || s[0] - '0' > kMaxFinger) return std::nullopt;
    return s[0] - '0';
}

}  // namespace

// ---------------------------------------------------------------- parsing

std::vector<std::string> SplitCommand(const std::string& line) {
    // Splits on blanks outside quotes. Quotes may open in the middle of a word, so name:"Big
    // Button" is one word without its quotes, and a quote left open runs to the end of the line.
    std::vector<std::string> out;
    std::string cur;
    // `any` records that a word has begun, apart from whether it has characters; this is how ""
    // yields an empty argument instead of vanishing.
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes just a quote or another backslash. Before other
            // characters it stays as written, and outside quotes it has no special meaning.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            // A carriage return ends a word too, so scripts with Windows line ends leave nothing
            // stuck to the last argument.
            quoted = any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    return out;
}

// ---------------------------------------------------------------- the command table

std::span<const Driver::Command> Driver::Commands() {
    using D = Driver;
    // Each row holds the name, argument pattern, help text, smallest and largest argument count,
    // and handler. The counts leave out the words of the name, and SIZE_MAX means no upper limit.
    // Execute and both help texts read this table, so a new command needs just a row and a
    // handler. Being static, it outlives the returned span.
    static const Command table[] = {
        {"wait", "S", "run frames of 1/60 s for S seconds of game time", 1, 1, &D::CmdWait},
        {"frames", "N", "run N frames", 1, 1, &D::CmdFrames},
        {"waitfor scene", "NAME [S]", "run frames until scene NAME is active (at most S seconds, 10 by default)", 1, 2,
         &D::CmdWaitForScene},
        {"waitfor quest", "TYPE [S]", "run frames until quest TYPE (or none) is current (at most S seconds, 10 by default)",
         1, 2, &D::CmdWaitForQuest},
        {"waitfor", "SEL [S]", "run frames until SEL matches a visible, interactable object that nothing covers (at most S seconds, 10 by default)",
         1, 2, &D::CmdWaitFor},
        {"tap", "SEL [F]", "press, then release on the next frame, at the selector's centre, with finger F (0 to 9, 0 by default); an error if another object would take the press",
         1, 2, &D::CmdTap},
        {"press", "SEL [F]", "put finger F down at the selector (another finger may stay down meanwhile); an error if covered, as tap", 1, 2,
         &D::CmdPress},
        {"move", "SEL [F]", "move held finger F to the selector", 1, 2, &D::CmdMove},
        {"release", "[F]", "lift finger F", 0, 1, &D::CmdRelease},
        {"drag", "SEL SEL [S]", "a stroke from one selector to the other over S seconds (0.5 by default); an error if the first is covered, as tap", 2, 3,
         &D::CmdDrag},
        {"path", "X,Y X,Y ... [S]", "a stroke through the points over S seconds (1 by default)", 2, SIZE_MAX,
         &D::CmdPath},
        {"key", "NAME", "a key press: escape (the back key), left, right, up, down, space, return, s", 1, 1,
         &D::CmdKey},
        {"accel", "X Y Z", "set the acceleration vector", 3, 3, &D::CmdAccel},
        {"shake", "", "one strong jolt of the acceleration", 0, 0, &D::CmdShake},
        {"focus", "on|off", "the app gains or loses focus", 1, 1, &D::CmdFocus},
        {"pause", "on|off", "the app is paused or resumed", 1, 1, &D::CmdPause},
        {"quit", "", "quit the app; the run ends", 0, 0, &D::CmdQuit},
        {"clock", "+S", "move the wall clock by S seconds without running frames", 1, 1, &D::CmdClock},
        {"screenshot", "FILE", "write a PNG of the frame", 1, 1, &D::CmdScreenshot},
        {"dump", "[SEL]", "one JSON line: scene, time, quest, quests finished, charge and the visible objects (under SEL only)", 0, 1,
         &D::CmdDump},
        {"expect scene", "NAME", "the active scene is NAME", 1, 1, &D::CmdExpectScene},
        {"expect quest", "TYPE", "the current quest is TYPE (or none)", 1, 1, &D::CmdExpectQuest},
        {"expect visible", "SEL", "SEL matches a visible object", 1, 1, &D::CmdExpectVisible},
        {"expect absent", "SEL", "SEL matches nothing visible", 1, 1, &D::CmdExpectAbsent},
        {"expect text", "SEL \"...\"", "the object shows exactly this text", 2, 2, &D::CmdExpectText},
        {"expect pref", "KEY V", "the store holds V under KEY", 2, 2, &D::CmdExpectPref},
    };
    return table;
}

std::string Driver::HelpText() {
    // A first walk finds the widest name with its arguments, so that the second can line up the
    // help column.
    size_t width = 0;
    for (auto& c : Commands()) width = std::max(width, c.name.size() + 1 + c.args.size());
    std::string out = "Script commands (one answer line each: ok, the dump JSON, or error: ...):\n";
    for (auto& c : Commands()) {
        std::string head = std::string(c.name) + (c.args.empty() ? "" : " ") + std::string(c.args);
        out += fmt::format("  {:<{}}  {}\n", head, width, c.help);
    }
    out += "Selectors: name:PATH, click:OPERATION, quest:TYPE, text:NAME:WORD, X,Y (canvas pixels).\n"
           "An object with operations or a pointer handler is pressed at its centre only if the press\n"
           "would reach it; otherwise the answer names what covers it (a point is pressed as given).\n";
    return out;
}

std::string Driver::MarkdownList() {
    std::string out;
    for (auto& c : Commands())
        out += fmt::format("- `{}{}{}`: {}\n", c.name, c.args.empty() ? "" : " ", c.args, c.help);
    return out;
}

Driver::Driver(engine::Engine& engine, DriverOptions options) : _engine(engine), _opt(std::move(options)) {}

// Returns false once the app has quit, so callers can stop early. A supplied step function
// replaces the whole body of the loop, including the real-time sleep, and may itself end the run
// by returning false.
bool Driver::Frames(long n) {
    for (long i = 0; i < n; ++i) {
        if (_engine.quitRequested()) return false;
        if (_opt.step) {
            if (!_opt.step()) return false;
            continue;
        }
        // The network is not virtual: while a request is out, frames keep to real time so
        // the virtual clock does not race past its time-out.
        if (_engine.webInFlight() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(_opt.frameSeconds));
        _engine.Frame(_opt.frameSeconds);
    }
    // A quit during the last frame is not seen by the loop, so it is tested once more here.
    return !_engine.quitRequested();
}

// The condition is tested before the time limit, so one that already holds succeeds without
// running a frame. If the app quits, the condition gets one last test, as the final frame may have
// met it.
bool Driver::WaitUntil(const std::function<bool()>& done, double seconds) {
    const double start = _engine.clock().unscaledTime();
    for (;;) {
        if (done()) return true;
        if (engine::TimeReached(_engine.clock().unscaledTime() - start, seconds)) return false;
        if (!Frames(1)) return done();
    }
}

// ---------------------------------------------------------------- selectors

std::optional<Driver::Target> Driver::Resolve(const std::string& sel, std::string* why) {
    // A point carries no object and no operation, and CoveredBy relies on that to let it through.
    // `why` is written only on failure.
    if (auto p = Point(sel)) return Target{*p, nullptr, false, {}};
    for (const char* prefix : {"name:", "click:", "quest:", "text:"})
        if (sel == prefix) {
            *why = fmt::format("selector {} needs a value after the colon", sel);
            // Without this refusal, "quest:" alone would match objects whose detector is empty,
            // which are those without one.
            return std::nullopt;
        }
    auto seen = ScanVisible(_engine);
    // The operation is filled in only for entries without a scene object, meaning Gui buttons.
    // CoveredBy recognises them by that.
    auto pick = [&](auto&& match, const std::string& what) -> std::optional<Target> {
        // Top-most first: the last drawn wins, as a finger would find it.
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (match(*it))
                return Target{it->rect.Center(), it->object, it->interactable,
                              it->object || it->ops.empty() ? std::string() : it->ops.front()};
        *why = "no visible " + what;
        return std::nullopt;
    };
    if (StartsWith(sel, "name:")) {
        std::string path = sel.substr(5);
        return pick(
            [&](const SeenObject& s) {
                // Gui entries have no object to name, so they are reached through click: instead.
                if (!s.object) return false;
                if (s.path == path || s.object->name == path) return true;
                // A partial path must begin at a slash: "Panel/Ok" matches "Root/Panel/Ok" but not
                // "Root/BigPanel/Ok". The size test comes first so that the character before the
                // match exists.
                return s.path.size() > path.size() && s.path.compare(s.path.size() - path.size(), path.size(), path) == 0 &&
                       s.path[s.path.size() - path.size() - 1] == '/';
            },
            "object named \"" + path + "\"");
    }
    if (StartsWith(sel, "click:")) {
        std::string op = sel.substr(6);
        return pick(
            [&](const SeenObject& s) {
                // Does not ask for a scene object, so Gui buttons can be found here as well.
                if (!s.interactable) return false;
                return std::find(s.ops.begin(), s.ops.end(), op) != s.ops.end();
            },
            "interactable object bound to " + op);
    }
    if (StartsWith(sel, "quest:")) {
        std::string type = sel.substr(6);
        return pick([&](const SeenObject& s) { return s.detector == type; }, "object with a " + type + " detector");
    }
    if (StartsWith(sel, "text:")) {
        std::string rest = sel.substr(5);
        // Splitting at the last colon lets NAME contain colons, while WORD cannot.
        // "text:Title:Play" looks for the word Play in the widget Title.
        auto colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) {
            *why = "text selector needs text:NAME:WORD";
            return std::nullopt;
        }
        std::string name = rest.substr(0, colon), word = rest.substr(colon + 1);
        // The top-most widget of that name decides. If it lacks the word the search ends there,
        // and a namesake underneath is not tried. Unlike name:, a partial path does not match.
        for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
            if (!it->object || !it->hasText) continue;
            if (it->object->name != name && it->path != name) continue;
            if (auto r = WordRect(*it->object, word)) return Target{r->Center(), it->object, it->interactable, {}};
            *why = "no word \"" + word + "\" in " + name;
            return std::nullopt;
        }
        *why = "no visible text widget named \"" + name + "\"";
        return std::nullopt;
    }
    *why = "unknown selector \"" + sel + "\"";
    return std::nullopt;
}

// Returns nothing when a press at the target would reach it, or when the question does not apply;
// otherwise the text says what is in the way. It sends no input, so commands call it before
// putting a finger down.
std::optional<std::string> Driver::CoveredBy(const Target& t, bool forDrag) {
    using engine::EventSystem;
    auto* events = _engine.TryGet<EventSystem>();
    if (!events) return std::nullopt;
    const bool gui = !t.object && !t.guiOperation.empty();
    engine::GameObject* own = nullptr;
    if (!gui) {
        if (!t.object) return std::nullopt;
        // Only a target that waits for the event system's dispatch can be missed by it; a
        // detector reading the raw pointer, or a plain text, gets the press wherever it lands.
        own = EventSystem::HandlerFor(t.object, false);
        if (own != t.object && engine::OperationsOf(*t.object).empty()) return std::nullopt;
    }
    const std::string at = fmt::format("{:g},{:g}", t.point.x, t.point.y);
    const std::optional<engine::HitInfo> hit = events->HitTest(t.point);
    // A target that waits for dispatch cannot be pressed where nothing is hit, so this counts as a
    // failure too.
    if (!hit) return "nothing takes a press at " + at;
    const engine::HitInfo& top = *hit;
    if (gui) {
        // Gui buttons have no object to compare, so the operation stands for the button.
        if (top.gui && top.guiOperation == t.guiOperation) return std::nullopt;
    } else if (!top.gui) {
        // Handlers are compared, not the objects hit: a label drawn over its button is hit first,
        // but the press still goes to the button.
        if (own && top.handler == own) return std::nullopt;
        // For a stroke it is enough that both objects pass drags to the same handler. Two buttons
        // inside one dragged list differ in who takes the press, yet the list moves either way.
        if (forDrag)
            if (auto* drag = EventSystem::HandlerFor(t.object, true); drag && EventSystem::HandlerFor(top.object, true) == drag)
                return std::nullopt;
    }
    std::string what;
    if (top.gui) {
        // The label reads better in an error; the operation is the fallback when no button is
        // reported at the point.
        auto* g = _engine.TryGet<engine::Gui>();
        auto b = g ? g->ButtonAt(t.point) : std::nullopt;
        what = "gui/" + (b ? b->label : top.guiOperation);
    } else {
        what = top.object ? top.object->Path() : "?";
        // Names the receiver as well when the object hit merely passes the press on, since that is
        // the one to look for.
        if (top.handler && top.handler != top.object) what += " (the press goes to " + top.handler->Path() + ")";
    }
    return "covered at " + at + " by " + what;
}

// ---------------------------------------------------------------- commands

Driver::Answer Driver::Execute(const std::string& raw) {
    // Blank lines and lines whose first word begins with # succeed with an empty answer.
    auto words = SplitCommand(raw);
    if (words.empty() || words[0][0] == '#') return {true, false, ""};
    // The longest name that matches wins: "expect text" before "expect", "waitfor scene" before "waitfor".
    const Command* found = nullptr;
    // For "waitfor scene Menu" both "waitfor" and "waitfor scene" match. The two-word name wins
    // and leaves one argument, so the order of the table does not matter.
    size_t nameWords = 0;
    for (auto& c : Commands()) {
        const bool two = c.name.find(' ') != std::string_view::npos;
        const size_t n = two ? 2 : 1;
        if (words.size() < n) continue;
        const std::string name = two ? words[0] + " " + words[1] : words[0];
        if (name != c.name) continue;
        if (!found || n > nameWords) {
            found = &c;
            nameWords = n;
        }
    }
    if (!found) {
        // "expect" is not a command by itself, so an unknown second word gets its own message.
        if (words[0] == "expect") return Fail("unknown expectation \"" + (words.size() > 1 ? words[1] : "") + "\"");
        return Fail("unknown command \"" + words[0] + "\"");
    }
    // The arguments are a view into `words`, valid until the handler returns. A handler must copy
    // whatever it keeps.
    Args args(words.data() + nameWords, words.size() - nameWords);
    if (args.size() < found->minArgs || args.size() > found->maxArgs)
        return Fail(fmt::format("usage: {}{}{}", found->name, found->args.empty() ? "" : " ", found->args));
    // The counts have been checked, so handlers read their required arguments without testing the
    // size.
    return (this->*found->handler)(args);
}

Driver::Answer Driver::CmdWait(Args a) {
    auto s = Seconds(a[0]);
    if (!s) return Fail("wait takes " + kSecondsLimit);
    // Rounds to the nearest frame: at 1/60 s, 0.5 becomes 30 frames, and a span under half a frame
    // runs none. A quit ends the wait early and the answer is still ok.
    Frames(std::lround(*s / _opt.frameSeconds));
    return Ok();
}

Driver::Answer Driver::CmdFrames(Args a) {
    // The limit follows from the frame length, so it allows the same span as wait: a day at 1/60 s
    // is 5,184,000 frames. The range is tested before the cast, which would be undefined for a
    // value too large for long.
    const long limit = std::lround(kMaxCommandSeconds / _opt.frameSeconds);
    auto n = Number(a[0]);
    if (!n || *n < 0 || *n > static_cast<double>(limit) || std::floor(*n) != *n)
        return Fail(fmt::format("frames takes a whole count from 0 to {}", limit));
    Frames(static_cast<long>(*n));
    return Ok();
}

Driver::Answer Driver::CmdWaitFor(Args a) {
    double limit = kDefaultWaitFor;
    if (a.size() > 1) {
        auto s = Seconds(a[1]);
        if (!s) return Fail("waitfor takes " + kSecondsLimit);
        limit = *s;
    }
    const std::string& sel = a[0];
    // A point always resolves and is never interactable, so waiting for one would just use up the
    // time.
    if (Point(sel)) return Fail("waitfor needs an object selector, not a point");
    std::string why;
    // Also until nothing covers it (a window still fading out above it): a tap after the
    // wait then lands on it.
    auto matches = [&] {
        // Cleared on each attempt so that the final message gives the latest reason, not one from
        // an earlier frame.
        why.clear();
        auto t = Resolve(sel, &why);
        if (!t || !t->interactable) return false;
        if (auto covered = CoveredBy(*t)) {
            why = *covered;
            return false;
        }
        return true;
    };
    if (WaitUntil(matches, limit)) return Ok();
    // Resolve and CoveredBy both leave a reason when they fail, so an empty one means the object
    // was found but was not interactable.
    if (why.empty()) why = "it is not interactable";
    return Fail(fmt::format("waitfor {}: nothing after {} s ({})", sel, limit, why));
}

Driver::Answer Driver::CmdWaitForScene(Args a) {
    double limit = kDefaultWaitFor;
    if (a.size() > 1) {
        auto s = Seconds(a[1]);
        if (!s) return Fail("waitfor takes " + kSecondsLimit);
        limit = *s;
    }
    // The name must equal the active scene exactly. The lambda reads it afresh before each frame.
    if (WaitUntil([&] { return _engine.activeScene() == a[0]; }, limit)) return Ok();
    return Fail(fmt::format("waitfor scene {}: still {} after {} s", a[0], _engine.activeScene(), limit));
}

// TYPE "none" waits until no quest is current, because CurrentQuest answers with that word.
Driver::Answer Driver::CmdWaitForQuest(Args a) {
    double limit = kDefaultWaitFor;
    if (a.size() > 1) {
        auto s = Seconds(a[1]);
        if (!s) return Fail("waitfor takes " + kSecondsLimit);
        limit = *s;
    }
    if (WaitUntil([&] { return CurrentQuest() == a[0]; }, limit)) return Ok();
    return Fail(fmt::format("waitfor quest {}: still {} after {} s", a[0], CurrentQuest(), limit));
}

// Every check comes before the first input, so a refused tap leaves the finger untouched.
Driver::Answer Driver::CmdTap(Args a) {
    auto f = Finger(a, 1);
    if (!f) return Fail(kFingerRange);
    std::string why;
    auto t = Resolve(a[0], &why);
    if (!t) return Fail(why);
    if (auto covered = CoveredBy(*t)) return Fail("tap " + a[0] + ": " + *covered);
    auto& in = _engine.input();
    in.PointerDown(*f, t->point);
    // Press and release need a frame between them, or the game would get both in one frame. The
    // release uses the point found at the start, even if the object has moved since.
    Frames(1);
    in.PointerUp(*f, t->point);
    Frames(1);
    return Ok();
}

// Leaves the finger down for later move and release commands. The one frame lets the game take the
// press before the next command.
Driver::Answer Driver::CmdPress(Args a) {
    auto f = Finger(a, 1);
    if (!f) return Fail(kFingerRange);
    std::string why;
    auto t = Resolve(a[0], &why);
    if (!t) return Fail(why);
    if (auto covered = CoveredBy(*t)) return Fail("press " + a[0] + ": " + *covered);
    _engine.input().PointerDown(*f, t->point);
    Frames(1);
    return Ok();
}

// Does not ask CoveredBy: the finger is already down, so it may be carried over anything on the
// way.
Driver::Answer Driver::CmdMove(Args a) {
    auto f = Finger(a, 1);
    if (!f) return Fail(kFingerRange);
    std::string why;
    auto t = Resolve(a[0], &why);
    if (!t) return Fail(why);
    _engine.input().PointerMove(*f, t->point);
    Frames(1);
    return Ok();
}

Driver::Answer Driver::CmdRelease(Args a) {
    // The finger is the first argument here, not the second as in tap, press and move.
    auto f = Finger(a, 0);
    if (!f) return Fail(kFingerRange);
    _engine.input().PointerUp(*f);
    Frames(1);
    return Ok();
}

// Presses at the first point, moves once per frame, and lifts at the last. `points` needs at least
// two entries, which CmdDrag and CmdPath ensure. At 1/60 s, a stroke of 0.5 s has 30 moves and
// takes 32 frames with the press and the release.
Driver::Answer Driver::Stroke(const std::vector<engine::Vec2>& points, double seconds) {
    auto& in = _engine.input();
    in.PointerDown(points.front());
    Frames(1);
    // At least one step, so a stroke of 0 seconds still moves to its end before lifting.
    const long steps = std::max(1L, std::lround(seconds / _opt.frameSeconds));
    // Spread the frames over the segments by length so the finger moves at one speed.
    std::vector<double> lengths;
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        lengths.push_back((points[i] - points[i - 1]).Length());
        total += lengths.back();
    }
    // Each step finds its place by distance along the whole path. With segments of 30 and 10 and
    // four steps, the distances are 10, 20, 30 and 40: three steps on the first segment, then the
    // last point. Counting starts at 1 because the press already covered the start.
    for (long s = 1; s <= steps; ++s) {
        double along = total * static_cast<double>(s) / static_cast<double>(steps);
        engine::Vec2 p = points.back();
        for (size_t i = 0; i < lengths.size(); ++i) {
            // The last segment takes whatever is left, so rounding in the subtractions cannot run
            // past the end.
            if (along <= lengths[i] || i + 1 == lengths.size()) {
                // A repeated point makes a segment of length zero, which must not be divided by.
                float t = lengths[i] > 0 ? static_cast<float>(std::min(1.0, along / lengths[i])) : 1.0f;
                p = points[i] + (points[i + 1] - points[i]) * t;
                break;
            }
            along -= lengths[i];
        }
        in.PointerMove(p);
        // A quit stops the moves, but the finger is still lifted below.
        if (!Frames(1)) break;
    }
    in.PointerUp(points.back());
    Frames(1);
    return Ok();
}

Driver::Answer Driver::CmdDrag(Args a) {
    std::string why;
    auto from = Resolve(a[0], &why);
    if (!from) return Fail(why);
    // Passing true lets a drag start on something else that shares the target's drag handler. The
    // destination is not checked for cover, since no press lands there.
    if (auto covered = CoveredBy(*from, true)) return Fail("drag " + a[0] + ": " + *covered);
    // Both ends are found before the press, so the stroke does not follow a destination that moves
    // meanwhile.
    auto to = Resolve(a[1], &why);
    if (!to) return Fail(why);
    double secs = 0.5;
    if (a.size() > 2) {
        auto s = Seconds(a[2]);
        if (!s) return Fail("drag time takes " + kSecondsLimit);
        secs = *s;
    }
    return Stroke({from->point, to->point}, secs);
}

Driver::Answer Driver::CmdPath(Args a) {
    std::vector<engine::Vec2> pts;
    double secs = 1.0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (auto p = Point(a[i])) {
            // Points can come in any number, but a plain number is accepted only as the last word:
            // "path 10,10 50,10 2" is two points over 2 seconds.
            pts.push_back(*p);
        } else if (i + 1 == a.size() && Number(a[i])) {
            // The word is known to be a number by now, so a failure here means it is out of range
            // and gets that message instead of the general one.
            auto s = Seconds(a[i]);
            if (!s) return Fail("path time takes " + kSecondsLimit);
            secs = *s;
        } else {
            return Fail("path takes X,Y points and an optional time, not \"" + a[i] + "\"");
        }
    }
    if (pts.size() < 2) return Fail("path needs at least two points");
    return Stroke(pts, secs);
}

Driver::Answer Driver::CmdKey(Args a) {
    static const std::pair<const char*, engine::KeyCode> keys[] = {
        {"escape", engine::KeyCode::Escape}, {"left", engine::KeyCode::Left},   {"right", engine::KeyCode::Right},
        {"up", engine::KeyCode::Up},         {"down", engine::KeyCode::Down},   {"space", engine::KeyCode::Space},
        {"return", engine::KeyCode::Return}, {"s", engine::KeyCode::S},
    };
    for (auto& [name, code] : keys)
        if (a[0] == name) {
            _engine.input().KeyDown(code);
            // One frame runs so that the game sees the key before the next command changes
            // anything.
            Frames(1);
            return Ok();
        }
    return Fail("unknown key \"" + a[0] + "\" (escape, left, right, up, down, space, return, s)");
}

// All three numbers are checked before any is used. No frame runs, so the value waits for the next
// command that runs some, and stays until set again.
Driver::Answer Driver::CmdAccel(Args a) {
    auto x = Number(a[0]), y = Number(a[1]), z = Number(a[2]);
    if (!x || !y || !z) return Fail("accel needs three numbers");
    _engine.input().SetAcceleration({static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)});
    return Ok();
}

Driver::Answer Driver::CmdShake(Args) {
    auto& in = _engine.input();
    // The earlier acceleration is kept and put back after one frame, so a value set with accel
    // survives the shake. The frame after it lets the game see the jolt end.
    auto before = in.acceleration();
    in.SetAcceleration({3.5f, 3.5f, before.z});
    Frames(1);
    in.SetAcceleration(before);
    Frames(1);
    return Ok();
}

Driver::Answer Driver::CmdFocus(Args a) {
    if (a[0] != "on" && a[0] != "off") return Fail("usage: focus on|off");
    // Takes effect on the engine at once, without a frame; follow it with wait or frames to let
    // the game run in the new state.
    _engine.SetFocus(a[0] == "on");
    return Ok();
}

Driver::Answer Driver::CmdPause(Args a) {
    if (a[0] != "on" && a[0] != "off") return Fail("usage: pause on|off");
    _engine.SetPause(a[0] == "on");
    return Ok();
}

Driver::Answer Driver::CmdQuit(Args) {
    _engine.Quit();
    // The second true marks the answer as the one that ends the run, unlike the false that other
    // answers here carry.
    return {true, true, "ok"};
}

Driver::Answer Driver::CmdClock(Args a) {
    // The plus sign is optional, and a negative number moves the wall clock back.
    auto s = Number(a[0][0] == '+' ? a[0].substr(1) : a[0]);
    if (!s) return Fail("clock needs +SECONDS");
    _engine.clock().ShiftWall(*s);
    return Ok();
}

Driver::Answer Driver::CmdScreenshot(Args a) {
    // Taking a picture is left to the host through an optional callback, so without one this is an
    // ordinary error.
    if (!_opt.screenshot) return Fail("screenshots are not available in this build");
    std::string err;
    if (!_opt.screenshot(_engine, a[0], &err)) return Fail("screenshot failed: " + err);
    return Ok();
}

Driver::Answer Driver::CmdDump(Args a) {
    if (a.empty()) return {true, false, Dump().dump()};
    engine::GameObject* root = nullptr;
    // A point means the object drawn there, whether or not it would take a press. Gui entries have
    // no object and are passed over.
    if (auto p = Point(a[0])) {
        // The top-most visible object under the point.
        auto seen = ScanVisible(_engine);
        for (auto it = seen.rbegin(); it != seen.rend() && !root; ++it)
            if (it->object && it->rect.Contains(*p)) root = it->object;
        if (!root) return Fail("no visible object at " + a[0]);
    } else {
        std::string why;
        auto t = Resolve(a[0], &why);
        if (!t) return Fail(why);
        root = t->object;
        // A click: selector can match a Gui button, which has no object to start a subtree from.
        if (!root) return Fail(a[0] + " names no scene object");
    }
    return {true, false, Dump(root).dump()};
}

// ---------------------------------------------------------------- expectations

std::string Driver::CurrentQuest() {
    // Without a probe, or when it reports no object with a type, the answer is "none". The expect
    // and waitfor commands compare against that same word.
    nlohmann::json q = _opt.probe.quest ? _opt.probe.quest() : nlohmann::json();
    return q.is_object() && q.contains("type") ? q["type"].get<std::string>() : "none";
}

Driver::Answer Driver::CmdExpectScene(Args a) {
    // Looks at the present state without running frames; a change still on its way needs waitfor
    // scene first.
    if (_engine.activeScene() == a[0]) return Ok();
    return Fail("expected scene " + a[0] + ", got " + _engine.activeScene());
}

Driver::Answer Driver::CmdExpectQuest(Args a) {
    std::string got = CurrentQuest();
    if (got == a[0]) return Ok();
    return Fail("expected quest " + a[0] + ", got " + got);
}

Driver::Answer Driver::CmdExpectVisible(Args a) {
    std::string why;
    // Visible is enough here: unlike waitfor, it accepts an object that is covered or not
    // interactable.
    if (Resolve(a[0], &why)) return Ok();
    return Fail("expected " + a[0] + " visible: " + why);
}

Driver::Answer Driver::CmdExpectAbsent(Args a) {
    std::string why;
    if (!Resolve(a[0], &why)) return Ok();
    return Fail("expected " + a[0] + " absent, but it is visible");
}

Driver::Answer Driver::CmdExpectText(Args a) {
    std::string why;
    auto t = Resolve(a[0], &why);
    if (!t) return Fail(why);
    if (!t->object) return Fail("text needs an object selector");
    // The first component that shows text decides, even if a later one would match. The comparison
    // is exact, including case and spaces.
    for (auto& c : t->object->components())
        if (auto* view = engine::AutomationViewOf(*c))
            if (auto* s = view->VisibleText()) {
                if (*s == a[1]) return Ok();
                return Fail("expected text \"" + a[1] + "\", got \"" + *s + "\"");
            }
    return Fail(a[0] + " shows no text");
}

Driver::Answer Driver::CmdExpectPref(Args a) {
    auto& prefs = _engine.prefs();
    const std::string &key = a[0], &want = a[1];
    auto fail = [&](const std::string& got) { return Fail("expected pref " + key + " = " + want + ", got " + got); };
    // The kind stored under the key picks the getter and the way of comparing, so the script does
    // not have to name a type.
    auto kind = prefs.KindOf(key);
    if (!kind) return fail("no such key");
    switch (*kind) {
        case engine::PrefKind::Int: {
            const int got = prefs.GetInt(key);
            // Compared as numbers, so "5" and "5.0" both match a stored 5 while "5.5" does not.
            auto n = Number(want);
            if (n && *n == static_cast<double>(got)) return Ok();
            return fail(std::to_string(got));
        }
        case engine::PrefKind::Float: {
            const float got = prefs.GetFloat(key);
            // The allowed difference is 0.000001 for values up to 1 and grows with larger ones:
            // for 1000 it is 0.001.
            auto n = Number(want);
            // The store keeps a float: compare at float precision.
            if (n && std::fabs(static_cast<float>(*n) - got) <= 1e-6f * std::max(1.0f, std::fabs(got))) return Ok();
            return fail(fmt::format("{}", got));
        }
        case engine::PrefKind::String: {
            std::string got = prefs.GetString(key);
            if (got == want) return Ok();
            // Quotes in the message make an empty string or stray spaces visible.
            return fail("\"" + got + "\"");
        }
        // Leaves the switch for the message below, as there is no value to compare.
        case engine::PrefKind::Unreadable: break;
    }
    return fail("a row that cannot be read");
}

// ---------------------------------------------------------------- dump

nlohmann::json Driver::Dump(engine::GameObject* root) {
    nlohmann::json j;
    j["scene"] = _engine.activeScene();
    // Rounded to milliseconds: 1.23456 is written as 1.235.
    j["time"] = std::round(_engine.clock().unscaledTime() * 1000) / 1000;
    // A probe the host did not supply gives null, so these keys are present in every dump.
    j["quest"] = _opt.probe.quest ? _opt.probe.quest() : nlohmann::json();
    j["charge"] = _opt.probe.charge ? _opt.probe.charge() : nlohmann::json();
    j["finished"] = _opt.probe.finished ? _opt.probe.finished() : nlohmann::json();
    // Walks up the parents, and the root counts as under itself. A null object gives false, so Gui
    // entries are left out of a dump limited to a subtree.
    auto under = [root](const engine::GameObject* o) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    };
    auto objects = nlohmann::json::array();
    for (auto& s : ScanVisible(_engine)) {
        if (root && !under(s.object)) continue;
        nlohmann::json o;
        o["path"] = s.path;
        // Canvas pixels, rounded to a tenth: x, y (top left), width, height.
        auto r = [](float v) { return std::round(v * 10) / 10; };
        o["rect"] = {r(s.rect.x), r(s.rect.y), r(s.rect.w), r(s.rect.h)};
        // Text, operations and quest are written only where the object has them, so a reader must
        // expect the keys to be missing.
        if (s.hasText) o["text"] = s.text;
        if (!s.ops.empty()) o["ops"] = s.ops;
        if (!s.detector.empty()) o["quest"] = s.detector;
        objects.push_back(std::move(o));
    }
    j["objects"] = std::move(objects);
    return j;
}

// ---------------------------------------------------------------- running a script

int Driver::Run(std::istream& in, std::ostream& out, bool interactive) {
    // Commands come from `in` and answers go to `out` through the source, while RunSession runs
    // the loop and supplies the return value. The source lives on this stack frame, so the session
    // must finish before the return.
    StreamSource source(in, out, interactive);
    return RunSession(*this, source);
}

}  // namespace hosts
