// The ship's shots: firing into a free slot along the nose, and their flight and expiry.
#pragma once

#include "driver/state/game.h"

namespace vex {

// A new shot's direction: this fraction of the nose's unit vector, which each step then
// multiplies by shotSpeedFactor (6.25 pixels a frame).
inline constexpr double shotDirectionFactor = 0.25;
inline constexpr float shotSpeedFactor = 25;
// Slots searched when firing; slot 5 of the table is never filled.
inline constexpr int firingSlots = 4;
inline constexpr int shotSlots = 5;

// Fills the first free slot of 1 to 4, if any, with a shot along the ship's heading.
void fireShot(Game& game);

void stepShots(Game& game);

}  // namespace vex
