#pragma once
// The myTracker back-end: text parameters (see ValueForms.h). Inside the editor it is a
// stub: it tracks nothing and logs "MyTracker Stub" per event. Ready at once.
#include "analytics/IAnalyticsLogger.h"
#include "analytics/IAnalyticsModule.h"
#include "sdk/analytics/MyTracker.h"

namespace analytics {

class MyTrackerAnalytics : public AnalyticsModule {
public:
    // logger: the service's, for the library's lines (none: silent).
    MyTrackerAnalytics(engine::Engine& engine, std::string key, IAnalyticsLogger* logger = nullptr);
    // Outside the editor initialises the tracker with the key, raises OnInitialize and
    // logs "[IAnalytics] MyTracker Initialized"; inside it only raises OnInitialize.
    void Initialize() override;
    void Send(const std::string& s, const contracts::ParamMap& parameters) override;
    // An event without parameters.
    void Send(const std::string& s);

private:
    std::string _key;
    bool _isEditor;
    sdk::MyTracker _tracker;
    IAnalyticsLogger* _logger;
};

}  // namespace analytics
