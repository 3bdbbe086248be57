// The rocks: placing a level's rocks at random, the level-clear check, and their drift and spin.
#pragma once

#include "driver/state/game.h"

namespace vex {

// Raises the level, replaces the rock table by level + 3 fresh rocks, and sounds the new level.
void startLevel(Game& game);

// Starts the next level when no rock of the table is active.
void checkLevelClear(Game& game);

void stepRocks(Game& game);

}  // namespace vex
