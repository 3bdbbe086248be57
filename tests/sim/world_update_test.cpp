// The frame's eight steps in their order, over a table of any size, deterministically.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cues/cues.h"
#include "driver/state/keyboard.h"
#include "platform/random/random.h"
#include "sim/rock_field.h"
#include "sim/world_update.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeWorld;
using testing::shotAt;
using testing::still;

struct Play {
  FakeWorld world;
  GameState& s = world.state();
  Play() { testing::giveStartValues(s); }
};

std::vector<float> repeated(float draw, int count) {
  return std::vector<float>(static_cast<std::size_t>(count), draw);
}

// A level cleared in one frame's pass is started in the next frame's step 3, and its rocks are
// moved, and tested, in that same frame.
TEST(UpdateWorld, NewLevelIsMovedAndTestedInTheFrameThatStartsIt) {
  Play p;
  std::vector<float> draws = repeated(0.5f, 4 * 7);    // rocks 1-4 still at (161, 40)
  const std::vector<float> fifth = repeated(0.0f, 7);  // rock 5 at (1, -40), moving (-1, -1)
  draws.insert(draws.end(), fifth.begin(), fifth.end());
  p.world.random.script(draws);
  testing::placeRocks(p.s, 1, {});
  p.s.shotTable[4] = shotAt(0, 200);  // at rest where rock 5 arrives
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.level, 2);
  ASSERT_EQ(p.s.rockTable.upper(), 5);
  const RockRecord& fifthRock = p.s.rockTable[5];
  EXPECT_EQ(fifthRock.x, 0);
  EXPECT_EQ(fifthRock.y, 200);  // -41 wraps to the bottom edge
  EXPECT_EQ(fifthRock.angle, 2);
  EXPECT_EQ(fifthRock.active, 0);
  EXPECT_EQ(p.s.shotTable[4].active, 0);
  EXPECT_EQ(p.s.score, 100);
  EXPECT_EQ(p.s.rockTable[1].y, 40);
}

TEST(UpdateWorld, AShotFiredThisFrameHasMovedOnceWhenItIsTested) {
  Play p;
  testing::placeRocks(p.s, 1, {still(160, 85, 10)});
  p.s.keyFire = 1;
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.shotTable[1].y, 93.5f);
  EXPECT_EQ(p.s.shotTable[1].active, 0);
  EXPECT_EQ(p.s.rockTable[1].active, 0);
  EXPECT_EQ(p.s.score, 100);
  EXPECT_EQ(p.s.lives, 3);
  EXPECT_EQ(p.world.sound.macros,
            (std::vector<std::string>{std::string(cueFire), std::string(cueRockHit)}));
}

TEST(UpdateWorld, FiresFromWhereTheShipStepLeftTheShip) {
  Play p;
  testing::placeRocks(p.s, 1, {still(300, 190, 10)});
  p.s.shipX = 100;
  p.s.shipVX = 2;
  p.s.keyFire = 1;
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.shipX, static_cast<float>(
                           100 + static_cast<double>(static_cast<float>(2 * 0.97500002384185791))));
  EXPECT_EQ(p.s.shotTable[1].x, p.s.shipX);
}

// The hit happens in one frame's pass; the next frame's lives check ends the run, and that
// frame still moves everything and tests shots, but no longer the ship.
TEST(UpdateWorld, LastLifeLostEndsTheRunAFrameLater) {
  Play p;
  RockRecord drifting = still(300, 20, 10);
  drifting.dx = -1;
  testing::placeRocks(p.s, 1, {still(160, 100, 10), still(160, 100, 10), drifting});
  p.s.lives = 1;
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.lives, 0);
  EXPECT_EQ(p.s.shipPresent, 0);
  EXPECT_EQ(p.s.runState, 1);
  ShotRecord flying = shotAt(299, 20);
  flying.dx = -0.04f;  // one step of -1 brings it onto the rock at 298
  p.s.shotTable[2] = flying;
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.runState, 0);
  EXPECT_EQ(p.s.rockTable[2].active, 1);  // still over the ship, untested
  EXPECT_EQ(p.s.rockTable[3].x, 298);
  EXPECT_EQ(p.s.rockTable[3].active, 0);
  EXPECT_EQ(p.s.score, 100);
  EXPECT_EQ(p.s.lives, 0);
}

TEST(UpdateWorld, LevelOneThousandStartsWithAThousandAndThreeRocks) {
  Play p;
  testing::placeRocks(p.s, 999, {});
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.level, 1000);
  ASSERT_EQ(p.s.rockTable.upper(), 1003);
  for (int i = 1; i <= 1003; ++i) {
    EXPECT_EQ(p.s.rockTable[i].y, 200) << "rock " << i;  // each moved from -40 in this frame
  }
  EXPECT_EQ(p.world.random.drawn(), 1003 * 7);
}

TEST(UpdateWorld, LevelOneThousandPassReachesTheLastRock) {
  Play p;
  testing::placeRocks(p.s, 1000, {});
  p.s.rockTable[1003] = still(30, 30, 10);
  p.s.shotTable[1] = shotAt(30, 30);
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.rockTable[1003].active, 0);
  EXPECT_EQ(p.s.score, 100);
}

// The first frame with no key: four rocks, the ship at the centre pointing up, three lives.
TEST(UpdateWorld, FirstFrameWithNoKey) {
  Play p;
  p.world.random.script({0.5f});
  startLevel(p.world.game);
  pollKeyboard(p.world.game);
  updateWorld(p.world.game);
  EXPECT_EQ(p.s.level, 1);
  EXPECT_EQ(p.s.rockTable.upper(), 4);
  EXPECT_EQ(p.s.shipX, 160);
  EXPECT_EQ(p.s.shipY, 100);
  EXPECT_EQ(p.s.shipHeading, 270);
  EXPECT_EQ(p.s.lives, 3);
  EXPECT_EQ(p.s.score, 0);
  EXPECT_EQ(p.s.runState, 1);
}

struct RunRecord {
  GameState state;
  std::vector<std::string> macros;
  bool operator==(const RunRecord&) const = default;
};

// The same seed and the same code per frame give the same state, bit for bit.
RunRecord playRandomFrames(double seed) {
  FakeWorld world;
  Random random;
  random.seedRandom(seed);
  Game game{GameState{},
            Platform{world.display, world.sound, world.clock, random, world.keyboard, world.host}};
  testing::giveStartValues(game.state);
  startLevel(game);
  const std::vector<std::uint8_t> codes{0x4B, 0xCB, 0x48, 0xC8, 0x4D, 0xCD, 0x39, 0xB9, 0x00};
  std::uint32_t pick = 12345;
  for (int frame = 0; frame < 2000 && game.state.runState > 0; ++frame) {
    pick = pick * 1103515245u + 12345u;
    world.keyboard.push({codes[(pick >> 16) % codes.size()]});
    pollKeyboard(game);
    updateWorld(game);
  }
  return {game.state, world.sound.macros};
}

TEST(UpdateWorld, IsDeterministic) {
  const RunRecord first = playRandomFrames(4321.5);
  const RunRecord second = playRandomFrames(4321.5);
  EXPECT_TRUE(first == second);
  EXPECT_GT(first.macros.size(), 10u);
}

}  // namespace
}  // namespace vex
