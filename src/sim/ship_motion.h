// The ship's step: wrap, turn, thrust or drag, move.
#pragma once

#include "driver/state/game.h"

namespace vex {

inline constexpr float turnStep = 5.625f;
inline constexpr double thrustFactor = 0.25;
inline constexpr float dragFactor = 0.975f;  // the single nearest 0.975, 0x3F79999A

void stepShip(Game& game);

}  // namespace vex
