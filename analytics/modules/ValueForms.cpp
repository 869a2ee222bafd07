/*
 * Turns a parameter map into the list each SDK takes. Each function reserves room for the whole
 * map, then walks it once and adds one entry per parameter, so an empty map gives an empty list
 * and the map's own order is kept.
 */
#include "analytics/modules/ValueForms.h"

namespace analytics {

sdk::TextParams ToTextParams(const contracts::ParamMap& parameters) {
    sdk::TextParams out;
    out.reserve(parameters.size());
    for (auto& [name, value] : parameters) out.emplace_back(name, contracts::TextForm(value));
    return out;
}

std::vector<sdk::FirebaseSdk::Parameter> ToFirebaseParameters(const contracts::ParamMap& parameters) {
    std::vector<sdk::FirebaseSdk::Parameter> out;
    out.reserve(parameters.size());
    for (auto& [name, value] : parameters) {
        sdk::FirebaseSdk::Value v;
        // get_if gives null unless the variant holds exactly that type, so at most one branch
        // matches. An int32_t 7 is stored as int64_t 7, while true matches none and goes out as
        // "True".
        if (auto* s = std::get_if<std::string>(&value))
            v = *s;
        else if (auto* d = std::get_if<double>(&value))
            v = *d;
        else if (auto* f = std::get_if<float>(&value))
            v = static_cast<double>(*f);
        else if (auto* l = std::get_if<int64_t>(&value))
            v = *l;
        else if (auto* i = std::get_if<int32_t>(&value))
            v = static_cast<int64_t>(*i);
        else
            v = contracts::TextForm(value);
        out.push_back({name, std::move(v)});
    }
    return out;
}

sdk::AppMetrica::Params ToAppMetricaParams(const contracts::ParamMap& parameters) {
    // std::visit needs a usable overload for every alternative, so an unrelated new value type
    // stops compilation here, whereas the chain in ToFirebaseParameters would send it to its text
    // branch.
    struct Visitor {
        // Null never gets this far (the service refuses it); kept as text to be total.
        sdk::AppMetrica::Value operator()(const contracts::Null&) const { return std::string(); }
        sdk::AppMetrica::Value operator()(const std::string& s) const { return s; }
        sdk::AppMetrica::Value operator()(int32_t i) const { return int64_t{i}; }
        sdk::AppMetrica::Value operator()(int64_t i) const { return i; }
        // Widening is exact but shows the float's rounding: 0.1f becomes about 0.10000000149.
        sdk::AppMetrica::Value operator()(float f) const { return double{f}; }
        sdk::AppMetrica::Value operator()(double d) const { return d; }
        // Without this overload a bool would promote to int32_t, and true would be sent as the
        // integer 1.
        sdk::AppMetrica::Value operator()(bool b) const { return b; }
        sdk::AppMetrica::Value operator()(const contracts::EnumValue& e) const {
            return sdk::AppMetrica::EnumValue{e.type, e.name, e.value};
        }
    };
    sdk::AppMetrica::Params out;
    out.reserve(parameters.size());
    for (auto& [name, value] : parameters) out.emplace_back(name, std::visit(Visitor{}, value));
    return out;
}

}  // namespace analytics
