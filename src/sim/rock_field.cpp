// The rocks: placing a level's rocks at random, the level-clear check, and their drift and spin.
#include "sim/rock_field.h"

#include <cmath>

#include "cues/cues.h"
#include "sim/arithmetic.h"
#include "sim/field.h"

namespace vex {
namespace {

// The rock wrap's own re-entry point past the bottom and right edges (the ship's is 0).
constexpr float rockReentry = 10;

double draw(Game& game) { return wide(game.platform.random.randomUnit()); }

// Seven draws, one per field in this order: x, y, dx, dy, size, angle, spin.
RockRecord placeRock(Game& game) {
  RockRecord rock;
  rock.x = toSingle(std::floor(draw(game) * 320) + 1);
  // Half the rocks start above the top edge, which their first step wraps to the bottom.
  rock.y = toSingle(std::floor(draw(game) * 2) * 80 - 40);
  rock.dx = toSingle(draw(game) * 2 - 1);
  rock.dy = toSingle(draw(game) * 2 - 1);
  rock.size = static_cast<std::int16_t>(std::floor(draw(game) * 3) * 10 + 10);
  rock.angle = toSingle(std::floor(draw(game) * 360) + 1);
  rock.spin = static_cast<std::int16_t>(std::floor(draw(game) * 2) * -2 + 1);
  rock.active = 1;
  return rock;
}

void stepRock(RockRecord& rock) {
  rock.x = toSingle(wide(rock.x) + wide(rock.dx));
  rock.y = toSingle(wide(rock.y) + wide(rock.dy));
  if (rock.y < 0) rock.y = fieldHeight;
  if (rock.y > fieldHeight) rock.y = rockReentry;
  if (rock.x < 0) rock.x = fieldWidth;
  if (rock.x > fieldWidth) rock.x = rockReentry;
  rock.angle = toSingle(wide(rock.angle) + rock.spin);
  if (rock.angle > fullCircle) rock.angle = 0;
  if (rock.angle < 0) rock.angle = fullCircle;
}

}  // namespace

void startLevel(Game& game) {
  GameState& s = game.state;
  s.level = static_cast<std::int16_t>(s.level + 1);
  const int count = s.level + 3;
  s.rockTable.dimension(count);
  for (int i = 1; i <= count; ++i) s.rockTable[i] = placeRock(game);
  game.platform.host.levelPlaced();
  game.platform.sound.playMacro(cueNewLevel);
}

void checkLevelClear(Game& game) {
  GameState& s = game.state;
  const int count = s.level + 3;
  for (int i = 1; i <= count; ++i) {
    if (s.rockTable[i].active == 1) return;
  }
  startLevel(game);
}

void stepRocks(Game& game) {
  GameState& s = game.state;
  const int count = s.level + 3;
  for (int i = 1; i <= count; ++i) {
    if (s.rockTable[i].active == 1) stepRock(s.rockTable[i]);
  }
}

}  // namespace vex
