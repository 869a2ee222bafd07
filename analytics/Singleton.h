#pragma once
// The library's single-instance component base (the engine's, under the library's name).
#include "engine/core/SingleInstance.h"

namespace analytics {

template <class T>
using Singleton = engine::SingleInstance<T>;

}  // namespace analytics
