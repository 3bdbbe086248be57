// The program's course: title, the frame loop of play, farewell.
#pragma once

#include "driver/state/game.h"

namespace vex {

void runGame(Game& game);

}  // namespace vex
