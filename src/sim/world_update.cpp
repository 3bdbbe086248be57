// One frame's update of the world, in its fixed order.
#include "sim/world_update.h"

#include "sim/collisions.h"
#include "sim/rock_field.h"
#include "sim/ship_motion.h"
#include "sim/shots.h"

namespace vex {

void updateWorld(Game& game) {
  stepShip(game);
  checkLivesLeft(game);
  checkLevelClear(game);
  stepRocks(game);
  if (game.state.keyFire == 1) fireShot(game);
  stepShots(game);
  stepCollisions(game);
  checkExtraLife(game);
}

}  // namespace vex
