/*
 * Keeps the consent values given to each mediation adapter and notes every setter call in one
 * shared log. A setter first updates its own adapter and then passes a textual copy to Record, so
 * the log preserves the order across adapters.
 */
#include "sdk/ads/MediationAdapters.h"

#include "engine/core/Log.h"

namespace sdk {
namespace {
std::string BoolText(bool v) { return v ? "True" : "False"; }
}  // namespace

void MediationAdapters::Record(AdapterCall call) {
    // An empty key drops the separator too: key "k" with value "v" prints (k, v), no key prints
    // (v). Printing comes before the move below empties the strings.
    engine::Log::Infof("mediation: {}.{}({}{}{})", call.network, call.operation, call.key, call.key.empty() ? "" : ", ",
                       call.value);
    _calls.push_back(std::move(call));
}

void AppLovinAdapter::SetHasUserConsent(bool v) {
    hasUserConsent = v;
    _log.Record({"AppLovin", "SetHasUserConsent", "", BoolText(v)});
}
void AppLovinAdapter::SetDoNotSell(bool v) {
    doNotSell = v;
    _log.Record({"AppLovin", "SetDoNotSell", "", BoolText(v)});
}

void IronSourceAdapter::SetConsent(bool v) {
    consent = v;
    _log.Record({"ironSource", "SetConsent", "", BoolText(v)});
}
void IronSourceAdapter::SetMetaData(const std::string& key, const std::string& value) {
    // Appends rather than replaces, so setting a key twice keeps both entries in call order.
    metaData.emplace_back(key, value);
    _log.Record({"ironSource", "SetMetaData", key, value});
}

void EngineVendorAdsAdapter::SetConsentMetaData(const std::string& key, bool value) {
    metaData.emplace_back(key, value);
    _log.Record({"EngineVendorAds", "SetConsentMetaData", key, BoolText(value)});
}

void PangleAdapter::SetGdprConsent(int v) {
    // The field starts at -1, which tells "never set" apart from an explicit 0.
    gdprConsent = v;
    _log.Record({"Pangle", "SetGdprConsent", "", std::to_string(v)});
}
void PangleAdapter::SetDoNotSell(int v) {
    doNotSell = v;
    _log.Record({"Pangle", "SetDoNotSell", "", std::to_string(v)});
}

}  // namespace sdk
