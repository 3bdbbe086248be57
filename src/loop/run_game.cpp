// The program's course: title, the frame loop of play, farewell.
#include "loop/run_game.h"

#include "driver/state/keyboard.h"
#include "present/frame_render.h"
#include "present/screens.h"
#include "sim/world_update.h"

namespace vex {

// runState is looked at only here, so the frame that ends play is updated and drawn in full.
void runGame(Game& game) {
  showTitle(game);
  Host& host = game.platform.host;
  host.playBegins();
  while (game.state.runState > 0 && !host.playLimitReached()) {
    host.frameBegins();
    pollKeyboard(game);
    updateWorld(game);
    renderFrame(game.state, game.platform.display);
    host.frameDone();
  }
  showFarewell(game);
}

}  // namespace vex
