#pragma once
// Lenient reading of the stand-ins' settings records: a field that is missing keeps its
// default, one of the wrong type keeps it too and says so in the log.
#include "engine/core/Resources.h"

namespace sdk {

using engine::ReadField;

}  // namespace sdk
