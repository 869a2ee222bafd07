#pragma once
// The game's state as automation reports it (current quest, portal charge).
#include "hosts/headless/Driver.h"

namespace hosts {

GameProbe MakeGameProbe();

}  // namespace hosts
