// Hits, lives and the extra life: the hit figures, the order of the collision pass, the checks.
#include "sim/collisions.h"

#include <gtest/gtest.h>

#include <vector>

#include "cues/cues.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeWorld;
using testing::shotAt;
using testing::still;

struct TouchCase {
  float pointX, pointY;
  float rockX, rockY;
  std::int16_t size, radius;
  bool hit;
};

TEST(TouchesRock, BoxThenRoundedCircle) {
  const std::vector<TouchCase> cases{
      // A shot (radius 1) and a size-10 rock at (100, 50).
      {110, 50, 100, 50, 10, 1, true},         // d 100 <= 121
      {110, 60, 100, 50, 10, 1, false},        // d 200 > 121: a corner of the box
      {111, 50, 100, 50, 10, 1, false},        // outside the box, though within 11
      {100, 39, 100, 50, 10, 1, false},        // likewise above
      {90, 50, 100, 50, 10, 1, true},          // the box's left edge is inside
      {100, 60, 100, 50, 10, 1, true},         // and its bottom edge
      {106.5f, 58.5f, 100, 50, 10, 1, true},   // 6.5 and 8.5 round to 6 and 8: d 100
      {93.5f, 41.5f, 100, 50, 10, 1, true},    // -6.5 and -8.5 round to -6 and -8
      {107.5f, 57.5f, 100, 50, 10, 1, false},  // 7.5 rounds to 8: d 128
      {110.0001f, 50, 100, 50, 10, 1, false},
      // The ship (radius 4) against rocks of each size, by offsets from the centre.
      {110, 59, 100, 50, 10, 4, true},   // (10, 9): d 181 <= 196
      {110, 60, 100, 50, 10, 4, false},  // (10, 10): d 200 > 196
      {120, 63, 100, 50, 20, 4, true},   // (20, 13): d 569 <= 576
      {120, 64, 100, 50, 20, 4, false},  // (20, 14): d 596
      {130, 66, 100, 50, 30, 4, true},   // (30, 16): d 1156 = R, equal is a hit
      {130, 67, 100, 50, 30, 4, false},
      {70, 20, 100, 50, 30, 4, false},   // (-30, -30): d 1800, the largest
      {130, 56, 100, 50, 30, 1, true},   // a shot at (30, 6): d 936 <= 961
      {130, 58, 100, 50, 30, 1, false},  // (30, 8): d 964
  };
  for (const TouchCase& c : cases) {
    RockRecord rock = still(c.rockX, c.rockY, c.size);
    EXPECT_EQ(touchesRock(c.pointX, c.pointY, rock, c.radius), c.hit)
        << "point (" << c.pointX << ", " << c.pointY << ") rock (" << c.rockX << ", " << c.rockY
        << ") size " << c.size << " radius " << c.radius;
  }
}

// A world in play at level 1 with the given rocks and shots (shots from slot 1 on).
struct Arena {
  FakeWorld world;
  GameState& s = world.state();

  Arena(const std::vector<RockRecord>& rocks, const std::vector<ShotRecord>& shots) {
    testing::giveStartValues(s);
    testing::placeRocks(s, 1, rocks);
    for (std::size_t i = 0; i < shots.size(); ++i) s.shotTable[static_cast<int>(i) + 1] = shots[i];
  }
};

TEST(TestShotHit, HitFreesTheShotDestroysTheRockAndScores) {
  Arena a({still(100, 50, 10)}, {shotAt(110, 50)});
  a.s.score = 500;
  a.s.bonusPoints = 300;
  testShotHit(a.world.game, 1, 1);
  EXPECT_EQ(a.s.rockTable[1].active, 0);
  EXPECT_EQ(a.s.shotTable[1].active, 0);
  EXPECT_EQ(a.s.score, 600);
  EXPECT_EQ(a.s.bonusPoints, 400);
  EXPECT_EQ(a.world.sound.macros, std::vector<std::string>{std::string(cueRockHit)});
}

TEST(TestShotHit, MissChangesNothing) {
  Arena a({still(100, 50, 10)}, {shotAt(110, 60)});
  const GameState before = a.s;
  testShotHit(a.world.game, 1, 1);
  EXPECT_EQ(a.s, before);
  EXPECT_TRUE(a.world.sound.macros.empty());
}

TEST(StepCollisions, TwoShotsInOneRockBothScore) {
  Arena a({still(100, 50, 10)}, {shotAt(100, 50), shotAt(105, 55)});
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.score, 200);
  EXPECT_EQ(a.s.bonusPoints, 200);
  EXPECT_EQ(a.world.sound.count(cueRockHit), 2);
  EXPECT_EQ(a.s.shotTable[1].active, 0);
  EXPECT_EQ(a.s.shotTable[2].active, 0);
  EXPECT_EQ(a.s.rockTable[1].active, 0);
}

TEST(StepCollisions, OneShotInTwoRocksTakesOnlyTheLowerIndex) {
  Arena a({still(200, 50, 20), still(100, 50, 10), still(105, 50, 10)}, {shotAt(103, 50)});
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.rockTable[1].active, 1);
  EXPECT_EQ(a.s.rockTable[2].active, 0);
  EXPECT_EQ(a.s.rockTable[3].active, 1);
  EXPECT_EQ(a.s.shotTable[1].active, 0);
  EXPECT_EQ(a.s.score, 100);
}

TEST(StepCollisions, RockShotAndTouchingTheShipStillCostsALife) {
  Arena a({still(160, 95, 10)}, {shotAt(160, 90)});
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.score, 100);
  EXPECT_EQ(a.s.lives, 2);
  EXPECT_EQ(a.world.sound.macros,
            (std::vector<std::string>{std::string(cueRockHit), std::string(cueShipLost)}));
}

TEST(StepCollisions, ShipHitReturnsAtTheStartWithinTheCall) {
  Arena a({still(50, 50, 20)}, {});
  a.s.shipX = 55;
  a.s.shipY = 45;
  a.s.shipHeading = 33.75f;
  a.s.shipVX = 1.5f;
  a.s.shipVY = -2;
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.lives, 2);
  EXPECT_EQ(a.s.shipPresent, 1);
  EXPECT_EQ(a.s.shipX, 160);
  EXPECT_EQ(a.s.shipY, 100);
  EXPECT_EQ(a.s.shipHeading, 270);
  EXPECT_EQ(a.s.shipVX, 0);
  EXPECT_EQ(a.s.shipVY, 0);
  EXPECT_EQ(a.s.rockTable[1].active, 0);
  EXPECT_EQ(a.s.score, 0);
  EXPECT_EQ(a.world.sound.macros, std::vector<std::string>{std::string(cueShipLost)});
}

// A later rock covering the start position meets the ship there in the same pass.
TEST(StepCollisions, ShipHitTwiceInOnePass) {
  Arena a({still(50, 50, 20), still(300, 20, 10), still(165, 105, 30)}, {});
  a.s.shipX = 55;
  a.s.shipY = 45;
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.lives, 1);
  EXPECT_EQ(a.s.shipPresent, 1);
  EXPECT_EQ(a.s.rockTable[1].active, 0);
  EXPECT_EQ(a.s.rockTable[2].active, 1);
  EXPECT_EQ(a.s.rockTable[3].active, 0);
  EXPECT_EQ(a.world.sound.count(cueShipLost), 2);
}

TEST(StepCollisions, LastLifeLeavesTheShipOutOfPlayAndSilent) {
  Arena a({still(160, 100, 10), still(160, 100, 10)}, {});
  a.s.lives = 1;
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.lives, 0);
  EXPECT_EQ(a.s.shipPresent, 0);
  EXPECT_EQ(a.s.rockTable[2].active, 1);  // no ship tests once it is gone
  EXPECT_EQ(a.s.shipX, 160);
  EXPECT_EQ(a.s.shipHeading, 270);
  EXPECT_TRUE(a.world.sound.macros.empty());
}

TEST(StepCollisions, SkipsDestroyedRocksAndFreeSlots) {
  RockRecord gone = still(100, 50, 10);
  gone.active = 0;
  ShotRecord idle = shotAt(160, 40);
  idle.active = 0;
  Arena a({gone, still(160, 40, 10)}, {shotAt(100, 50), idle});
  a.s.shipPresent = 0;
  a.s.shipX = 100;
  a.s.shipY = 50;
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.shotTable[1].active, 1);
  EXPECT_EQ(a.s.rockTable[2].active, 1);
  EXPECT_EQ(a.s.score, 0);
  EXPECT_EQ(a.s.lives, 3);
}

// The pass covers a table of level + 3 rocks and slot 5 of the shots.
TEST(StepCollisions, CoversTheWholeTableAndSlotFive) {
  Arena a({}, {});
  testing::placeRocks(a.s, 2, {});
  a.s.rockTable[5] = still(20, 20, 10);
  a.s.shotTable[5] = shotAt(20, 20);
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.rockTable[5].active, 0);
  EXPECT_EQ(a.s.shotTable[5].active, 0);
}

TEST(CheckLivesLeft, EndsTheRunOnlyWithNoLifeLeft) {
  for (const std::int16_t lives :
       {std::int16_t{-1}, std::int16_t{0}, std::int16_t{1}, std::int16_t{5}}) {
    FakeWorld world;
    world.state().runState = 1;
    world.state().lives = lives;
    checkLivesLeft(world.game);
    EXPECT_EQ(world.state().runState, lives < 1 ? 0 : 1) << "lives " << lives;
  }
}

struct ExtraLifeCase {
  std::int16_t bonusBefore;
  int rocksHit;
  std::int16_t bonusAfter;
  std::int16_t livesAfter;
};

// Starting from 3 lives, with the given number of rocks destroyed in the frame.
TEST(CheckExtraLife, OneLifePerFrameForEachTenThousand) {
  const std::vector<ExtraLifeCase> cases{
      {9900, 1, 0, 4},    {9800, 3, 100, 4}, {9800, 1, 9900, 3}, {10000, 0, 0, 4},
      {9999, 0, 9999, 3}, {9900, 4, 300, 4}, {0, 0, 0, 3},
  };
  for (const ExtraLifeCase& c : cases) {
    std::vector<RockRecord> rocks;
    std::vector<ShotRecord> shots;
    for (int i = 0; i < c.rocksHit; ++i) {
      rocks.push_back(still(static_cast<float>(40 + 60 * i), 30, 10));
      shots.push_back(shotAt(static_cast<float>(40 + 60 * i), 30));
    }
    Arena a(rocks, shots);
    a.s.bonusPoints = c.bonusBefore;
    stepCollisions(a.world.game);
    checkExtraLife(a.world.game);
    EXPECT_EQ(a.s.bonusPoints, c.bonusAfter) << c.bonusBefore << " + " << c.rocksHit << " rocks";
    EXPECT_EQ(a.s.lives, c.livesAfter) << c.bonusBefore << " + " << c.rocksHit << " rocks";
    EXPECT_EQ(a.world.sound.count(cueExtraLife), c.livesAfter - 3)
        << c.bonusBefore << " + " << c.rocksHit << " rocks";
  }
}

// The last life going in the same pass that earns one: the ship comes back at its start.
TEST(CheckExtraLife, LifeEarnedAsTheLastOneGoesBringsTheShipBack) {
  Arena a({still(40, 30, 10), still(160, 100, 10)}, {shotAt(40, 30)});
  a.s.lives = 1;
  a.s.bonusPoints = 9900;
  stepCollisions(a.world.game);
  ASSERT_EQ(a.s.shipPresent, 0);
  checkExtraLife(a.world.game);
  EXPECT_EQ(a.s.lives, 1);
  EXPECT_EQ(a.s.shipPresent, 1);
  EXPECT_EQ(a.s.runState, 1);
  EXPECT_EQ(a.s.shipX, 160);
  EXPECT_EQ(a.s.shipY, 100);
  EXPECT_EQ(a.s.shipHeading, 270);
}

// A run already ended by the lives check still ends, its last frame drawn without the ship;
// the farewell finds the life.
TEST(CheckExtraLife, LifeEarnedAfterTheRunEndedLeavesItEnded) {
  Arena a({still(40, 30, 10)}, {shotAt(40, 30)});
  a.s.lives = 0;
  a.s.shipPresent = 0;
  a.s.bonusPoints = 9900;
  checkLivesLeft(a.world.game);
  stepCollisions(a.world.game);
  checkExtraLife(a.world.game);
  EXPECT_EQ(a.s.runState, 0);
  EXPECT_EQ(a.s.lives, 1);
  EXPECT_EQ(a.s.shipPresent, 0);
}

TEST(Score, GoesOnPast32767WithoutTurningNegative) {
  Arena a({still(40, 30, 10)}, {shotAt(40, 30)});
  a.s.score = 32700;
  stepCollisions(a.world.game);
  EXPECT_EQ(a.s.score, 32800);
}

}  // namespace
}  // namespace vex
