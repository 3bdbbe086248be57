// Drawing one frame of play: rocks, ship, shots and the status line, shown by one page copy.
#pragma once

#include <string>

#include "driver/state/game.h"

namespace vex {

void renderFrame(Game& game);
void drawRocks(Game& game);
void drawShip(Game& game);
void drawShots(Game& game);

// The macro strings a frame issues for one object, as text (for tests and tools; drawing builds
// them in place without allocating).
std::string rockPositionString(const RockRecord& rock);
std::string rockShapeString(const RockRecord& rock);
std::string shipPositionString(const GameState& state);
std::string shotPositionString(const ShotRecord& shot);

}  // namespace vex
