// The rules that turn motion into score and lives: hits, the lives check and the extra life.
#pragma once

#include <cstdint>

#include "driver/state/game.h"
#include "sim/arithmetic.h"

namespace vex {

inline constexpr std::int16_t pointsPerRock = 100;
inline constexpr std::int16_t pointsPerLife = 10000;

// Whether a point inside a rock's box is within size + radius of its centre, after rounding
// the offsets half to even.
bool touchesRockInItsBox(float pointX, float pointY, const RockRecord& rock, std::int16_t radius);

// A rock's box, size on each side of its centre, edges inside. Worked out once for all the
// points a rock is tested against, and tested without a branch on either side: a rock lies left
// or right of a shot at random.
class RockBox {
 public:
  explicit RockBox(const RockRecord& rock)
      : left_(wide(rock.x) - rock.size),
        right_(wide(rock.x) + rock.size),
        top_(wide(rock.y) - rock.size),
        bottom_(wide(rock.y) + rock.size) {}
  bool holds(float x, float y) const {
    const double px = wide(x);
    const double py = wide(y);
    return !((px < left_) | (px > right_) | (py < top_) | (py > bottom_));
  }

 private:
  double left_, right_, top_, bottom_;
};

// Whether a point touches a rock: inside its box, then near enough its centre.
inline bool touchesRock(float pointX, float pointY, const RockRecord& rock, std::int16_t radius) {
  return RockBox(rock).holds(pointX, pointY) && touchesRockInItsBox(pointX, pointY, rock, radius);
}

// Ends the run after this frame when no life is left.
void checkLivesLeft(Game& game);

// Every active rock against every active shot, then against the ship while it is in play.
void stepCollisions(Game& game);

// The shot and the rock both go; the score and the extra-life count gain.
void shotHitsRock(Game& game, ShotRecord& shot, RockRecord& rock);

void testShotHit(Game& game, std::int16_t shot, std::int16_t rock);
void testShipHit(Game& game, std::int16_t rock);

// One life per frame for each 10,000 points gathered.
void checkExtraLife(Game& game);

}  // namespace vex
