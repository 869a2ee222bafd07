#pragma once
// Stand-ins for the primary network's four mediation adapters. Each keeps the consent
// values it was handed, and all of them share one log of calls in the order made, so
// tests can read what every network was told.
//
// One set per engine: engine.Get<sdk::MediationAdapters>().
#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace sdk {

struct AdapterCall {
    std::string network;    // "AppLovin", "ironSource", "EngineVendorAds", "Pangle"
    std::string operation;  // e.g. "SetHasUserConsent"
    std::string key;        // metadata key, or empty
    std::string value;      // the value as text: "True"/"False", a number, or the metadata text
    bool operator==(const AdapterCall&) const = default;
};

class MediationAdapters;

class AppLovinAdapter {
public:
    explicit AppLovinAdapter(MediationAdapters& log) : _log(log) {}
    void SetHasUserConsent(bool hasConsent);
    void SetDoNotSell(bool doNotSell);
    bool hasUserConsent = false, doNotSell = false;

private:
    MediationAdapters& _log;
};

class IronSourceAdapter {
public:
    explicit IronSourceAdapter(MediationAdapters& log) : _log(log) {}
    void SetConsent(bool consent);
    void SetMetaData(const std::string& key, const std::string& value);
    bool consent = false;
    std::vector<std::pair<std::string, std::string>> metaData;

private:
    MediationAdapters& _log;
};

// The engine vendor's own ad network.
class EngineVendorAdsAdapter {
public:
    explicit EngineVendorAdsAdapter(MediationAdapters& log) : _log(log) {}
    void SetConsentMetaData(const std::string& key, bool value);
    std::vector<std::pair<std::string, bool>> metaData;

private:
    MediationAdapters& _log;
};

class PangleAdapter {
public:
    explicit PangleAdapter(MediationAdapters& log) : _log(log) {}
    void SetGdprConsent(int value);
    void SetDoNotSell(int value);
    int gdprConsent = -1, doNotSell = -1;

private:
    MediationAdapters& _log;
};

class MediationAdapters : public engine::EngineSystem {
public:
    explicit MediationAdapters(engine::Engine&) {}

    AppLovinAdapter appLovin{*this};
    IronSourceAdapter ironSource{*this};
    EngineVendorAdsAdapter engineVendorAds{*this};
    PangleAdapter pangle{*this};

    const std::vector<AdapterCall>& calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    void Record(AdapterCall call);

private:
    std::vector<AdapterCall> _calls;
};

}  // namespace sdk
