/*
 * Builds one JSON object as a growing string. The constructor writes the opening brace, the time
 * stamp and the kind. Each field method goes through Key, which sets the comma, and then adds its
 * value. The flag _first and the count _depth carry the nesting between calls, so fields land in
 * the object opened last, until EndObject or Finish closes it.
 */
#include "sdk/analytics/JsonLine.h"

#include "engine/core/Clock.h"
#include "engine/core/Utf8.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace sdk {

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        // Runs of plain characters go in at once.
        size_t run = i;
        while (run < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[run]);
            // Stops at the bytes that need care: control characters, quote, backslash and anything
            // outside ASCII.
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i == s.size()) break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        // NextCodePoint moves i itself, hence the continue past the ++i below. A valid sequence is
        // copied unchanged.
        if (c >= 0x80) {
            const size_t start = i;
            if (engine::NextCodePoint(s, i) == engine::kBadUtf8)
                out += "\xEF\xBF\xBD";  // i moved past the one bad byte
            else
                out.append(s.data() + start, i - start);
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default: fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
        }
        ++i;
    }
    out += '"';
}

JsonLine::JsonLine(const engine::Clock& clock, std::string_view kind) {
    engine::DateTime t = clock.UtcNow();
    // "yyyy-mm-ddThh:mm:ss.mmmZ", digit by digit: this runs for every recorded event.
    char stamp[] = "0000-00-00T00:00:00.000Z";
    // Fills from the right and pads with zeros: put(20, 3, 7) writes 7, 0, 0 backwards and gives
    // "007".
    auto put = [&](int at, int width, int value) {
        for (int k = at + width - 1; k >= at; --k, value /= 10) stamp[k] = static_cast<char>('0' + value % 10);
    };
    put(0, 4, t.year);
    put(5, 2, t.month);
    put(8, 2, t.day);
    put(11, 2, t.hour);
    put(14, 2, t.minute);
    put(17, 2, t.second);
    put(20, 3, t.millisecond);
    _text.reserve(256);
    _text += R"({"utc":")";
    _text.append(stamp, sizeof stamp - 1);
    _text += '"';
    Text("kind", kind);
}

void JsonLine::Key(std::string_view key) {
    // _first starts false because the constructor writes "utc" by hand, so "kind" already gets its
    // comma.
    if (!_first) _text += ',';
    _first = false;
    AppendJsonString(_text, key);
    _text += ':';
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(_text, value);
    return *this;
}

JsonLine& JsonLine::Int(std::string_view key, int64_t value) {
    Key(key);
    // The longest int64_t takes 20 characters, sign included, so to_chars cannot run out of room.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    _text.append(buf, end);
    return *this;
}

JsonLine& JsonLine::Real(std::string_view key, double value) {
    Key(key);
    if (!std::isfinite(value)) {
        _text += "null";
        return *this;
    }
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // This standard library has no to_chars for double; fmt's shortest form reads back as well.
    const std::string formatted = fmt::format("{}", value);
    std::string_view text(formatted);
#else
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back
    std::string_view text(buf, static_cast<size_t>(end - buf));
#endif
    _text.append(text);
    // 3.0 comes out as "3" and gets ".0"; 1e+30 has an exponent and stays.
    if (text.find_first_of(".e") == std::string_view::npos) _text += ".0";
    return *this;
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
    Key(key);
    _text += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::BeginObject(std::string_view key) {
    Key(key);
    _text += '{';
    _first = true;
    ++_depth;
    return *this;
}

JsonLine& JsonLine::EndObject() {
    // The outermost object is left for Finish, so a surplus EndObject does nothing.
    if (_depth > 1) {
        _text += '}';
        --_depth;
        // Needed after an empty object too, or the next field would lack its comma.
        _first = false;
    }
    return *this;
}

const std::string& JsonLine::Finish() {
    // Leaves _depth at 0, so a second Finish adds nothing.
    while (_depth > 0) {
        _text += '}';
        --_depth;
    }
    return _text;
}

}  // namespace sdk
