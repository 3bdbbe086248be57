// The play field's bounds and the angle units that the ship, the rocks and the shots share.
#pragma once

namespace vex {

// Not the exact pi/180: the game's own figure, so headings 90, 270 are a hair off the axes.
inline constexpr double degToRad = 3.141592654 / 180;

// Bounds of the field: 0 to these, a value equal to a bound lying inside.
inline constexpr float fieldWidth = 320;
inline constexpr float fieldHeight = 200;
inline constexpr float fullCircle = 360;

}  // namespace vex
