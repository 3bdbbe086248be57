// The rules that turn motion into score and lives: hits, the lives check and the extra life.
#pragma once

#include <cstdint>

#include "driver/state/game.h"

namespace vex {

inline constexpr std::int16_t pointsPerRock = 100;
inline constexpr std::int16_t pointsPerLife = 10000;

// Whether a point touches a rock: inside its box of size on each side (edges inside), then
// within size + radius of its centre after rounding the offsets half to even.
bool touchesRock(float pointX, float pointY, const RockRecord& rock, std::int16_t radius);

// Ends the run after this frame when no life is left.
void checkLivesLeft(Game& game);

// Every active rock against every active shot, then against the ship while it is in play.
void stepCollisions(Game& game);

void testShotHit(Game& game, std::int16_t shot, std::int16_t rock);
void testShipHit(Game& game, std::int16_t rock);

// One life per frame for each 10,000 points gathered.
void checkExtraLife(Game& game);

}  // namespace vex
