#pragma once
// How each back-end takes parameter values.
//   text form   booleans "True"/"False", enumerations by member name, numbers in the
//               device's number format; on this platform that is the invariant one
//               ("3", "0.25"), the same as contracts::TextForm.
//   Firebase    text as text, 32/64-bit integers as 64-bit, single/double floats as
//               double, anything else as its text form.
//   AppMetrica  the values keep their types: text, integers (as 64-bit), floats (as
//               double), booleans, and an enumeration with its type, member name and
//               number; the SDK serialises them.
#include "contracts/ParamMap.h"
#include "sdk/analytics/AppMetrica.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/FirebaseSdk.h"

#include <vector>

namespace analytics {

sdk::TextParams ToTextParams(const contracts::ParamMap& parameters);
std::vector<sdk::FirebaseSdk::Parameter> ToFirebaseParameters(const contracts::ParamMap& parameters);
sdk::AppMetrica::Params ToAppMetricaParams(const contracts::ParamMap& parameters);

}  // namespace analytics
