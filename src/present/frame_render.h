// Drawing one frame of play: rocks, ship, shots and the status line, shown by one page copy.
#pragma once

#include <string>

#include "driver/state/game_state.h"
#include "platform/display/display.h"

namespace vex {

// Drawing reads the state and writes only the display.
void renderFrame(const GameState& state, Display& display);
void drawRocks(const GameState& state, Display& display);
void drawShip(const GameState& state, Display& display);
void drawShots(const GameState& state, Display& display);

// The macro strings a frame issues for one object, as text (for tests and tools; drawing builds
// them in place without allocating).
std::string rockPositionString(const RockRecord& rock);
std::string rockShapeString(const RockRecord& rock);
std::string shipPositionString(const GameState& state);
std::string shotPositionString(const ShotRecord& shot);

}  // namespace vex
