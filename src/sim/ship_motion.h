// One frame's update in its fixed order, and the ship's step: wrap, turn, thrust or drag, move.
#pragma once

#include "driver/state/game.h"

namespace vex {

// Not the exact pi/180: the game's own figure, so headings 90, 270 are a hair off the axes.
inline constexpr double degToRad = 3.141592654 / 180;

inline constexpr float fieldWidth = 320;
inline constexpr float fieldHeight = 200;
inline constexpr float turnStep = 5.625f;
inline constexpr float fullCircle = 360;
inline constexpr double thrustFactor = 0.25;
inline constexpr float dragFactor = 0.975f;  // the single nearest 0.975, 0x3F79999A

// The eight steps of a frame: ship, lives check, level-clear check, rocks, firing, shots,
// collision pass, extra-life check.
void updateWorld(Game& game);

void stepShip(Game& game);

}  // namespace vex
