#pragma once
// Parsing of JSON that comes from outside the program (settings records, logs, pages):
// bounded in size and nesting, so a hostile file cannot exhaust the stack of the code that
// later walks or prints it; and a flat, short excerpt of a value for log lines.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any record of ours, far below what a recursive walk of the value can survive.
inline constexpr int kMaxJsonDepth = 64;
inline constexpr size_t kMaxJsonBytes = size_t{1} << 20;

// The parsed value, or a discarded one (see is_discarded) when `text` is not JSON, is larger
// than kMaxJsonBytes or nests deeper than kMaxJsonDepth; `why` then says which.
template <class Json = nlohmann::json>
Json ParseJsonGuarded(std::string_view text, std::string* why = nullptr) {
    if (text.size() > kMaxJsonBytes) {
        if (why) *why = "larger than " + std::to_string(kMaxJsonBytes) + " bytes";
        return Json(nlohmann::json::value_t::discarded);
    }
    bool tooDeep = false;
    // The parser itself does not recurse; refusing deep containers here keeps them from
    // ever being built, so nothing downstream recurses through them either.
    typename Json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event, Json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    Json parsed = Json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep) {
        if (why) *why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return Json(nlohmann::json::value_t::discarded);
    }
    if (parsed.is_discarded() && why) *why = "not valid JSON";
    return parsed;
}

// At most about 40 characters: a scalar as JSON text (long strings cut), a container as its
// kind and size only. Never walks into a container.
template <class Json>
std::string JsonExcerpt(const Json& value) {
    constexpr size_t kMax = 40;
    if (value.is_array()) return "[array of " + std::to_string(value.size()) + "]";
    if (value.is_object()) return "{object of " + std::to_string(value.size()) + "}";
    if (value.is_string()) {
        const auto& s = value.template get_ref<const typename Json::string_t&>();
        if (s.size() <= kMax) return Json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return Json(s.substr(0, kMax)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "...";
    }
    return value.dump();
}

}  // namespace engine
