/*
 * Turns a loosely typed event parameter into text by dispatching on the alternative it holds, and
 * tests for null separately.
 */
#include "contracts/ParamMap.h"

#include <fmt/format.h>

namespace contracts {

std::string TextForm(const ParamValue& v) {
    struct Visitor {
        std::string operator()(const Null&) const { return ""; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        // Float keeps its own overload because widening changes the shortest form: 0.1f gives
        // "0.1", but as a double 0.10000000149011612.
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const EnumValue& e) const { return e.name; }
    };
    return std::visit(Visitor{}, v);
}

// Null and an empty string share the text "", so only this test tells them apart.
bool IsNull(const ParamValue& v) { return std::holds_alternative<Null>(v); }

}  // namespace contracts
