// The title sequence that prepares play, and the farewell screen that closes the program.
#pragma once

#include "driver/state/game.h"

namespace vex {

void showTitle(Game& game);
void showFarewell(Game& game);

}  // namespace vex
