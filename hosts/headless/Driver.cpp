// Automation driver. Sections: parsing, selectors, commands, expectations, dump.
#include "hosts/headless/Driver.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "hosts/headless/Scan.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <iostream>
#include <sstream>

namespace hosts {
namespace {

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

std::optional<engine::Vec2> Point(const std::string& s) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto x = Number(s.substr(0, comma)), y = Number(s.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return engine::Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// ---------------------------------------------------------------- parsing

std::vector<std::string> SplitCommand(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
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

Driver::Driver(engine::Engine& engine, DriverOptions options) : _engine(engine), _opt(std::move(options)) {}

void Driver::Frames(int n) {
    for (int i = 0; i < n && !_engine.quitRequested(); ++i) {
        // The network is not virtual: while a request is out, frames keep to real time so
        // the virtual clock does not race past its time-out.
        if (_engine.webInFlight() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(_opt.frameSeconds));
        _engine.Frame(_opt.frameSeconds);
    }
}

// ---------------------------------------------------------------- selectors

std::optional<Driver::Target> Driver::Resolve(const std::string& sel, std::string* why) {
    if (auto p = Point(sel)) return Target{*p, nullptr};
    auto seen = ScanVisible(_engine);
    auto pick = [&](auto&& match, const std::string& what) -> std::optional<Target> {
        // Top-most first: the last drawn wins, as a finger would find it.
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (match(*it)) return Target{it->rect.Center(), it->object};
        *why = "no visible " + what;
        return std::nullopt;
    };
    if (StartsWith(sel, "name:")) {
        std::string path = sel.substr(5);
        return pick(
            [&](const SeenObject& s) {
                if (!s.object) return false;
                if (s.path == path || s.object->name == path) return true;
                return s.path.size() > path.size() && s.path.compare(s.path.size() - path.size(), path.size(), path) == 0 &&
                       s.path[s.path.size() - path.size() - 1] == '/';
            },
            "object named \"" + path + "\"");
    }
    if (StartsWith(sel, "click:")) {
        std::string op = sel.substr(6);
        return pick(
            [&](const SeenObject& s) {
                if (!s.interactable) return false;
                for (auto& o : s.ops)
                    if (o == op) return true;
                return false;
            },
            "interactable object bound to " + op);
    }
    if (StartsWith(sel, "quest:")) {
        std::string type = sel.substr(6);
        return pick([&](const SeenObject& s) { return s.detector == type; }, "object with a " + type + " detector");
    }
    if (StartsWith(sel, "text:")) {
        std::string rest = sel.substr(5);
        auto colon = rest.rfind(':');
        if (colon == std::string::npos) {
            *why = "text selector needs text:NAME:WORD";
            return std::nullopt;
        }
        std::string name = rest.substr(0, colon), word = rest.substr(colon + 1);
        for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
            if (!it->object || !it->hasText) continue;
            if (it->object->name != name && it->path != name) continue;
            if (auto r = WordRect(*it->object, word)) return Target{r->Center(), it->object};
            *why = "no word \"" + word + "\" in " + name;
            return std::nullopt;
        }
        *why = "no visible text widget named \"" + name + "\"";
        return std::nullopt;
    }
    *why = "unknown selector \"" + sel + "\"";
    return std::nullopt;
}

// ---------------------------------------------------------------- commands

Driver::Answer Driver::Stroke(const std::vector<engine::Vec2>& points, double seconds) {
    auto& in = _engine.input();
    in.PointerDown(points.front());
    Frames(1);
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / _opt.frameSeconds)));
    // Spread the frames over the segments by length so the finger moves at one speed.
    std::vector<double> lengths;
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        lengths.push_back((points[i] - points[i - 1]).Length());
        total += lengths.back();
    }
    for (int s = 1; s <= steps; ++s) {
        double along = total * s / steps;
        engine::Vec2 p = points.back();
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (along <= lengths[i] || i + 1 == lengths.size()) {
                float t = lengths[i] > 0 ? static_cast<float>(std::min(1.0, along / lengths[i])) : 1.0f;
                p = points[i] + (points[i + 1] - points[i]) * t;
                break;
            }
            along -= lengths[i];
        }
        in.PointerMove(p);
        Frames(1);
    }
    in.PointerUp(points.back());
    Frames(1);
    return {};
}

Driver::Answer Driver::Execute(const std::string& raw) {
    auto args = SplitCommand(raw);
    if (args.empty() || args[0][0] == '#') return {true, false, ""};
    const std::string& cmd = args[0];
    auto& in = _engine.input();
    auto need = [&](size_t n) { return args.size() >= n + 1; };
    std::string why;

    if (cmd == "wait" && need(1)) {
        auto s = Number(args[1]);
        if (!s || *s < 0) return Fail("wait needs seconds");
        Frames(static_cast<int>(std::lround(*s / _opt.frameSeconds)));
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "frames" && need(1)) {
        auto n = Number(args[1]);
        if (!n || *n < 0) return Fail("frames needs a count");
        Frames(static_cast<int>(*n));
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "tap" && need(1)) {
        auto t = Resolve(args[1], &why);
        if (!t) return Fail(why);
        in.PointerDown(t->point);
        Frames(1);
        in.PointerUp(t->point);
        Frames(1);
        return {true, _engine.quitRequested(), "ok"};
    }
    if ((cmd == "press" || cmd == "move") && need(1)) {
        auto t = Resolve(args[1], &why);
        if (!t) return Fail(why);
        if (cmd == "press")
            in.PointerDown(t->point);
        else
            in.PointerMove(t->point);
        Frames(1);
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "release") {
        in.PointerUp();
        Frames(1);
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "drag" && need(2)) {
        auto a = Resolve(args[1], &why);
        if (!a) return Fail(why);
        auto b = Resolve(args[2], &why);
        if (!b) return Fail(why);
        double secs = 0.5;
        if (args.size() > 3) {
            auto s = Number(args[3]);
            if (!s || *s < 0) return Fail("drag time must be seconds");
            secs = *s;
        }
        Stroke({a->point, b->point}, secs);
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "path" && need(2)) {
        std::vector<engine::Vec2> pts;
        double secs = 1.0;
        for (size_t i = 1; i < args.size(); ++i) {
            if (auto p = Point(args[i])) {
                pts.push_back(*p);
            } else if (auto s = Number(args[i]); s && i + 1 == args.size()) {
                secs = *s;
            } else {
                return Fail("path takes X,Y points and an optional time, not \"" + args[i] + "\"");
            }
        }
        if (pts.size() < 2) return Fail("path needs at least two points");
        Stroke(pts, secs);
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "key" && need(1)) {
        if (args[1] != "escape") return Fail("unknown key \"" + args[1] + "\" (only escape)");
        in.KeyDown(engine::KeyCode::Escape);
        Frames(1);
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "accel" && need(3)) {
        auto x = Number(args[1]), y = Number(args[2]), z = Number(args[3]);
        if (!x || !y || !z) return Fail("accel needs three numbers");
        in.SetAcceleration({static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)});
        return {true, false, "ok"};
    }
    if (cmd == "shake") {
        auto before = in.acceleration();
        in.SetAcceleration({3.5f, 3.5f, before.z});
        Frames(1);
        in.SetAcceleration(before);
        Frames(1);
        return {true, _engine.quitRequested(), "ok"};
    }
    if (cmd == "focus" && need(1)) {
        if (args[1] != "on" && args[1] != "off") return Fail("focus on|off");
        _engine.SetFocus(args[1] == "on");
        return {true, false, "ok"};
    }
    if (cmd == "pause" && need(1)) {
        if (args[1] != "on" && args[1] != "off") return Fail("pause on|off");
        _engine.SetPause(args[1] == "on");
        return {true, false, "ok"};
    }
    if (cmd == "quit") {
        _engine.Quit();
        return {true, true, "ok"};
    }
    if (cmd == "clock" && need(1)) {
        auto s = Number(args[1][0] == '+' ? args[1].substr(1) : args[1]);
        if (!s) return Fail("clock needs +SECONDS");
        _engine.clock().ShiftWall(*s);
        return {true, false, "ok"};
    }
    if (cmd == "screenshot" && need(1)) {
        if (!_opt.screenshot) return Fail("screenshots are not available in this build");
        std::string err;
        if (!_opt.screenshot(_engine, args[1], &err)) return Fail("screenshot failed: " + err);
        return {true, false, "ok"};
    }
    if (cmd == "dump") return {true, false, Dump().dump()};
    if (cmd == "expect" && need(1)) {
        auto firstSpace = raw.find("expect");
        return Expect(args, raw.substr(firstSpace + 6));
    }
    return Fail("unknown or incomplete command \"" + raw + "\"");
}

// ---------------------------------------------------------------- expectations

Driver::Answer Driver::Expect(const std::vector<std::string>& args, const std::string&) {
    const std::string& what = args[1];
    std::string why;
    if (what == "scene" && args.size() == 3) {
        if (_engine.activeScene() == args[2]) return {true, false, "ok"};
        return Fail("expected scene " + args[2] + ", got " + _engine.activeScene());
    }
    if (what == "quest" && args.size() == 3) {
        nlohmann::json q = _opt.probe.quest ? _opt.probe.quest() : nlohmann::json();
        std::string got = q.is_object() && q.contains("type") ? q["type"].get<std::string>() : "none";
        if (got == args[2]) return {true, false, "ok"};
        return Fail("expected quest " + args[2] + ", got " + got);
    }
    if (what == "visible" && args.size() == 3) {
        if (Resolve(args[2], &why)) return {true, false, "ok"};
        return Fail("expected " + args[2] + " visible: " + why);
    }
    if (what == "absent" && args.size() == 3) {
        if (!Resolve(args[2], &why)) return {true, false, "ok"};
        return Fail("expected " + args[2] + " absent, but it is visible");
    }
    if (what == "text" && args.size() == 4) {
        auto t = Resolve(args[2], &why);
        if (!t) return Fail(why);
        if (!t->object) return Fail("text needs an object selector");
        for (auto& c : t->object->components())
            if (auto* s = c->VisibleText()) {
                if (*s == args[3]) return {true, false, "ok"};
                return Fail("expected text \"" + args[3] + "\", got \"" + *s + "\"");
            }
        return Fail(args[2] + " shows no text");
    }
    if (what == "pref" && args.size() == 4) {
        auto& prefs = _engine.prefs();
        const std::string& key = args[2];
        if (!prefs.HasKey(key)) return Fail("expected pref " + key + " = " + args[3] + ", got no such key");
        // Read every kind quietly: a kind that does not match gives the sentinel default.
        const bool wasOn = engine::Log::Enabled();
        engine::Log::SetEnabled(false);
        const std::string sentinel = "\x01none";
        std::string s = prefs.GetString(key, sentinel);
        int i = prefs.GetInt(key, INT32_MIN);
        float f = prefs.GetFloat(key, NAN);
        engine::Log::SetEnabled(wasOn);
        std::string got;
        if (s != sentinel)
            got = s;
        else if (i != INT32_MIN)
            got = std::to_string(i);
        else if (!std::isnan(f))
            got = fmt::format("{}", f);
        bool same = got == args[3];
        if (!same && std::isnan(f) == false && s == sentinel && i == INT32_MIN) {
            auto want = Number(args[3]);
            same = want && std::fabs(*want - f) < 1e-4;
        }
        if (same) return {true, false, "ok"};
        return Fail("expected pref " + key + " = " + args[3] + ", got " + got);
    }
    return Fail("unknown expectation \"" + what + "\"");
}

// ---------------------------------------------------------------- dump

nlohmann::json Driver::Dump() {
    nlohmann::json j;
    j["scene"] = _engine.activeScene();
    j["time"] = std::round(_engine.clock().unscaledTime() * 1000) / 1000;
    j["quest"] = _opt.probe.quest ? _opt.probe.quest() : nlohmann::json();
    j["charge"] = _opt.probe.charge ? _opt.probe.charge() : nlohmann::json();
    auto objects = nlohmann::json::array();
    for (auto& s : ScanVisible(_engine)) {
        nlohmann::json o;
        o["path"] = s.path;
        if (s.hasText) o["text"] = s.text;
        if (!s.ops.empty()) o["ops"] = s.ops;
        if (!s.detector.empty()) o["quest"] = s.detector;
        objects.push_back(std::move(o));
    }
    j["objects"] = std::move(objects);
    return j;
}

int Driver::Run(std::istream& in, std::ostream& out, bool interactive) {
    bool anyFailed = false;
    std::string line;
    int lineNo = 0;
    while (!_engine.quitRequested() && std::getline(in, line)) {
        ++lineNo;
        Answer a;
        try {
            a = Execute(line);
        } catch (const std::exception& e) {
            a = Fail(std::string("command failed: ") + e.what());
        }
        if (a.line.empty()) continue;
        if (!a.ok && !interactive) a.line += fmt::format(" (line {}: {})", lineNo, line);
        out << a.line << '\n' << std::flush;
        if (!a.ok) {
            anyFailed = true;
            if (!interactive) return 1;
        }
        if (a.quit) break;
    }
    return anyFailed ? 1 : 0;
}

}  // namespace hosts
