// The ship's step: wrap, turn, thrust or drag, move.
#include "sim/ship_motion.h"

#include "platform/math/trig.h"
#include "sim/arithmetic.h"
#include "sim/field.h"

namespace vex {
namespace {

// The wrap comes before the move, so a frame may end with the ship up to one step outside.
void wrapShip(GameState& s) {
  if (s.shipY < 0) s.shipY = fieldHeight;
  if (s.shipY > fieldHeight) s.shipY = 0;
  if (s.shipX < 0) s.shipX = fieldWidth;
  if (s.shipX > fieldWidth) s.shipX = 0;
}

void turnShip(GameState& s) {
  if (s.keyLeft == 1) s.shipHeading = toSingle(wide(s.shipHeading) + wide(turnStep));
  if (s.keyRight == 1) s.shipHeading = toSingle(wide(s.shipHeading) + wide(-turnStep));
  // 365.625 becomes 0, not 5.625: the nose holds one direction for two frames, so a full turn
  // takes 65 steps.
  if (s.shipHeading > fullCircle) s.shipHeading = 0;
  if (s.shipHeading < 0) s.shipHeading = fullCircle;
}

void thrustOrDrag(GameState& s) {
  if (s.keyThrust == 1) {
    const double theta = wide(s.shipHeading) * degToRad;
    s.shipVX = toSingle(wide(s.shipVX) - cosine(theta) * thrustFactor);
    s.shipVY = toSingle(wide(s.shipVY) + sine(theta) * thrustFactor);
    return;
  }
  if (s.shipVX != 0) s.shipVX = toSingle(wide(s.shipVX) * wide(dragFactor));
  if (s.shipVY != 0) s.shipVY = toSingle(wide(s.shipVY) * wide(dragFactor));
}

}  // namespace

// Runs whatever shipPresent holds: in the frame after the last life goes, the absent ship still
// turns and thrusts with the keys. Intended, as the original steps it, and traces show it.
void stepShip(Game& game) {
  GameState& s = game.state;
  wrapShip(s);
  turnShip(s);
  thrustOrDrag(s);
  s.shipX = toSingle(wide(s.shipX) + wide(s.shipVX));
  s.shipY = toSingle(wide(s.shipY) + wide(s.shipVY));
}

}  // namespace vex
