#pragma once
// Writes one JSON object as text, field by field, without building a document: the
// stand-ins record every event, so this sits on the send path. Text is escaped, and
// bytes that are not UTF-8 become U+FFFD; a non-finite number is written as null.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Clock;
}

namespace sdk {

class JsonLine {
public:
    // Opens the object with {"utc": "<clock's UTC time, ISO-8601>", "kind": kind.
    JsonLine(const engine::Clock& clock, std::string_view kind);

    JsonLine& Text(std::string_view key, std::string_view value);
    JsonLine& Int(std::string_view key, int64_t value);
    // Always written with a fraction or exponent ("3.0"), so it reads back as a double.
    JsonLine& Real(std::string_view key, double value);
    JsonLine& Bool(std::string_view key, bool value);
    JsonLine& BeginObject(std::string_view key);
    JsonLine& EndObject();

    // Closes every open object; the line, without a line break.
    const std::string& Finish();

private:
    void Key(std::string_view key);

    std::string _text;
    int _depth = 1;
    bool _first = false;
};

// Appends s as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace sdk
