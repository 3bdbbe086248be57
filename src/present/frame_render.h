// Drawing one frame of play: rocks, ship, shots and the status line, shown by one page copy.
#pragma once

#include "driver/game.h"

namespace vex {

void renderFrame(Game& game);
void drawRocks(Game& game);
void drawShip(Game& game);
void drawShots(Game& game);

}  // namespace vex
