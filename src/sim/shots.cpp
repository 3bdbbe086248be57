// The ship's shots: firing into a free slot along the nose, and their flight and expiry.
#include "sim/shots.h"

#include "cues/cues.h"
#include "platform/math/trig.h"
#include "sim/arithmetic.h"
#include "sim/field.h"

namespace vex {
namespace {

bool outsideField(const ShotRecord& shot) {
  return shot.y < 0 || shot.y > fieldHeight || shot.x < 0 || shot.x > fieldWidth;
}

}  // namespace

// Neither keyFire nor shipPresent is consulted here: a held key fires whenever a slot is free.
void fireShot(Game& game) {
  GameState& s = game.state;
  for (int slot = 1; slot <= firingSlots; ++slot) {
    ShotRecord& shot = s.shotTable[slot];
    if (shot.active != 0) continue;
    shot.active = 1;
    shot.radius = 1;
    const double theta = wide(s.shipHeading) * degToRad;
    shot.dx = toSingle(-cosine(theta) * shotDirectionFactor);
    shot.dy = toSingle(sine(theta) * shotDirectionFactor);
    shot.x = toSingle(wide(shot.dx) + wide(s.shipX));
    shot.y = toSingle(wide(shot.dy) + wide(s.shipY));
    game.platform.sound.playMacro(cueFire);
    return;
  }
}

// A freed slot keeps its last position and direction until it is filled again.
void stepShots(Game& game) {
  GameState& s = game.state;
  for (int slot = 1; slot <= shotSlots; ++slot) {
    ShotRecord& shot = s.shotTable[slot];
    if (shot.active != 1) continue;
    shot.x = toSingle(wide(shot.dx) * wide(shotSpeedFactor) + wide(shot.x));
    shot.y = toSingle(wide(shot.dy) * wide(shotSpeedFactor) + wide(shot.y));
    if (outsideField(shot)) shot.active = 0;
  }
}

}  // namespace vex
