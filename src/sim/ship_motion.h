// The ship's step: wrap, turn, thrust or drag, move.
#pragma once

#include <cstdint>

#include "driver/state/game.h"

namespace vex {

// Where the ship starts play and comes back after a loss: the field's centre, nose up.
inline constexpr float shipStartX = 160;
inline constexpr float shipStartY = 100;
inline constexpr float shipStartHeading = 270;
inline constexpr std::int16_t shipStartRadius = 4;

inline constexpr float turnStep = 5.625f;
inline constexpr double thrustFactor = 0.25;
inline constexpr float dragFactor = 0.975f;  // the single nearest 0.975, 0x3F79999A

void stepShip(Game& game);

}  // namespace vex
