// The rules that turn motion into score and lives: hits, the lives check and the extra life.
#include "sim/collisions.h"

#include <cmath>

#include "cues/cues.h"
#include "sim/arithmetic.h"
#include "sim/ship_motion.h"
#include "sim/shots.h"

namespace vex {
namespace {

// Rounds in the default mode, half to even: 6.5 gives 6, 7.5 gives 8.
std::int16_t roundedOffset(float point, float centre) {
  return static_cast<std::int16_t>(std::nearbyint(wide(point) - wide(centre)));
}

void resetShip(GameState& s) {
  s.shipX = shipStartX;
  s.shipY = shipStartY;
  s.shipHeading = shipStartHeading;
  s.shipVX = 0;
  s.shipVY = 0;
}

}  // namespace

bool touchesRockInItsBox(float pointX, float pointY, const RockRecord& rock, std::int16_t radius) {
  const std::int16_t dX = roundedOffset(pointX, rock.x);
  const std::int16_t dY = roundedOffset(pointY, rock.y);
  const auto distance = static_cast<std::int16_t>(dX * dX + dY * dY);
  const auto reach = static_cast<std::int16_t>(rock.size + radius);
  const auto reachSquared = static_cast<std::int16_t>(reach * reach);
  return distance <= reachSquared;
}

void checkLivesLeft(Game& game) {
  if (game.state.lives < 1) game.state.runState = 0;
}

// A rock's flag is looked at once, before its shot tests; a shot's before every test, so a shot
// takes at most one rock, while one rock may take several shots and still meet the ship.
void stepCollisions(Game& game) {
  GameState& s = game.state;
  const int count = s.level + 3;
  for (int rock = 1; rock <= count; ++rock) {
    RockRecord& rockRecord = s.rockTable[rock];
    if (rockRecord.active != 1) continue;
    const RockBox box(rockRecord);  // it stays as it is when the rock is hit
    for (int slot = 1; slot <= shotSlots; ++slot) {
      ShotRecord& shot = s.shotTable[slot];
      if (shot.active == 1 && box.holds(shot.x, shot.y) &&
          touchesRockInItsBox(shot.x, shot.y, rockRecord, shot.radius)) {
        shotHitsRock(game, shot, rockRecord);
      }
    }
    if (s.shipPresent == 1 && box.holds(s.shipX, s.shipY)) {
      testShipHit(game, static_cast<std::int16_t>(rock));
    }
  }
}

void testShotHit(Game& game, std::int16_t shot, std::int16_t rock) {
  ShotRecord& shotRecord = game.state.shotTable[shot];
  RockRecord& rockRecord = game.state.rockTable[rock];
  if (touchesRock(shotRecord.x, shotRecord.y, rockRecord, shotRecord.radius)) {
    shotHitsRock(game, shotRecord, rockRecord);
  }
}

void shotHitsRock(Game& game, ShotRecord& shot, RockRecord& rock) {
  GameState& s = game.state;
  rock.active = 0;
  game.platform.sound.playMacro(cueRockHit);
  s.score += pointsPerRock;
  s.bonusPoints = static_cast<std::int16_t>(s.bonusPoints + pointsPerRock);
  shot.active = 0;
}

// The ship is back at its start within the same call, so later rocks of the pass meet it there.
void testShipHit(Game& game, std::int16_t rock) {
  GameState& s = game.state;
  RockRecord& rockRecord = s.rockTable[rock];
  if (!touchesRock(s.shipX, s.shipY, rockRecord, s.shipRadius)) return;
  s.shipPresent = 0;
  rockRecord.active = 0;
  s.lives = static_cast<std::int16_t>(s.lives - 1);
  resetShip(s);
  if (s.lives > 0) {
    s.shipPresent = 1;
    game.platform.sound.playMacro(cueShipLost);
  }
}

void checkExtraLife(Game& game) {
  GameState& s = game.state;
  if (s.bonusPoints < pointsPerLife) return;
  s.bonusPoints = static_cast<std::int16_t>(s.bonusPoints - pointsPerLife);
  s.lives = static_cast<std::int16_t>(s.lives + 1);
  // A life granted just after the last one went brings the ship back (it already stands at its
  // start values); otherwise the run would go on with no ship until Esc. A run whose lives check
  // has already ended it ends without the ship.
  if (s.shipPresent == 0 && s.runState > 0) s.shipPresent = 1;
  game.platform.sound.playMacro(cueExtraLife);
}

}  // namespace vex
