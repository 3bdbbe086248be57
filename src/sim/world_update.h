// One frame's update of the world, in its fixed order.
#pragma once

#include "driver/state/game.h"

namespace vex {

// The eight steps of a frame: ship, lives check, level-clear check, rocks, firing, shots,
// collision pass, extra-life check.
void updateWorld(Game& game);

}  // namespace vex
