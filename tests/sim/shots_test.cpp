// Shots: firing into slots 1 to 4 along the nose, flight at 6.25 a frame, expiry past the field.
#include "sim/shots.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "cues/cues.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeWorld;

// The start values put the ship at (160, 100) with heading 270 and dimension the shot table to 5
// slots. The fire key then stays at 1 across calls, so each later fireShot call in a test is
// another attempt to fire.
void readyToFire(GameState& s) {
  testing::giveStartValues(s);
  s.keyFire = 1;
}

// Table slots count from 1 and the vector from 0, so the first flag belongs to slot 1. The shot
// table must already be dimensioned to 5.
std::vector<std::int16_t> activeFlags(const GameState& s) {
  std::vector<std::int16_t> flags;
  for (int slot = 1; slot <= 5; ++slot) flags.push_back(s.shotTable[slot].active);
  return flags;
}

TEST(FireShot, NewShotFromTheStartLiesAt160By93Point5AfterItsFirstStep) {
  FakeWorld world;
  GameState& s = world.state();
  readyToFire(s);
  fireShot(world.game);
  const ShotRecord& shot = s.shotTable[1];
  EXPECT_EQ(shot.active, 1);
  EXPECT_EQ(shot.radius, 1);
  // Comparing the bits pins the tiny remainder exactly. It is too small to move x: 25 times it
  // added to 160 still rounds to 160 as a float.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(shot.dx), 0xAF29229Du);  // about -1.5e-10, not 0
  EXPECT_EQ(shot.dy, -0.25f);
  EXPECT_EQ(shot.x, 160);
  // A new shot lies one dy ahead of the ship: 100 - 0.25 = 99.75. The step below then adds 25
  // times dy, and 99.75 - 6.25 gives 93.5.
  EXPECT_EQ(shot.y, 99.75f);
  stepShots(world.game);
  EXPECT_EQ(shot.x, 160);
  EXPECT_EQ(shot.y, 93.5f);
  EXPECT_EQ(world.sound.macros, std::vector<std::string>{std::string(cueFire)});
}

TEST(FireShot, HeldFireFillsSlotsOneToFourInTurnAndNeverSlotFive) {
  FakeWorld world;
  GameState& s = world.state();
  readyToFire(s);
  // One row per call. The fifth repeats the fourth because no slot from 1 to 4 is free; that call
  // also plays no cue, hence four cues for five calls.
  const std::vector<std::vector<std::int16_t>> expected{
      {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}};
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    fireShot(world.game);
    EXPECT_EQ(activeFlags(s), expected[frame]) << "frame " << frame + 1;
  }
  EXPECT_EQ(world.sound.count(cueFire), 4);
  EXPECT_EQ(s.keyFire, 1);
}

TEST(FireShot, TheFirstFreedSlotIsTheNextFilled) {
  FakeWorld world;
  GameState& s = world.state();
  readyToFire(s);
  for (int frame = 0; frame < 4; ++frame) fireShot(world.game);
  // Two gaps are opened so that the order shows: the next shot must take slot 2, and only the one
  // after it slot 4.
  s.shotTable[2].active = 0;
  s.shotTable[4].active = 0;
  fireShot(world.game);
  EXPECT_EQ(activeFlags(s), (std::vector<std::int16_t>{1, 1, 1, 0, 0}));
  fireShot(world.game);
  EXPECT_EQ(activeFlags(s), (std::vector<std::int16_t>{1, 1, 1, 1, 0}));
}

TEST(FireShot, FiresWhileTheShipIsOutOfPlayAlongItsHeading) {
  FakeWorld world;
  GameState& s = world.state();
  readyToFire(s);
  s.shipPresent = 0;
  // Heading 0 points left, so the shot starts at 50 - 0.25 = 49.75 with y unchanged.
  s.shipHeading = 0;
  s.shipX = 50;
  s.shipY = 60;
  fireShot(world.game);
  const ShotRecord& shot = s.shotTable[1];
  EXPECT_EQ(shot.dx, -0.25f);
  EXPECT_EQ(shot.dy, 0);
  EXPECT_EQ(shot.x, 49.75f);
  EXPECT_EQ(shot.y, 60);
}

struct FlightCase {
  float x, y, dx, dy;
  float afterX, afterY;
  std::int16_t active;
};

// The first eight cases pair a landing exactly on a bound, which stays active, with one just past
// it, which is freed: 313.75 + 6.25 = 320 stays, 320.01 goes. The last case moves on both axes at
// once.
TEST(StepShots, MovesBy25StepsAndFreesOnlyBeyondABound) {
  const std::vector<FlightCase> cases{
      {313.75f, 100, 0.25f, 0, 320, 100, 1},  {313.76f, 100, 0.25f, 0, 320.01f, 100, 0},
      {6.25f, 100, -0.25f, 0, 0, 100, 1},     {6.24f, 100, -0.25f, 0, -0.01f, 100, 0},
      {100, 6.25f, 0, -0.25f, 100, 0, 1},     {100, 6.24f, 0, -0.25f, 100, -0.01f, 0},
      {100, 193.75f, 0, 0.25f, 100, 200, 1},  {100, 193.76f, 0, 0.25f, 100, 200.01f, 0},
      {100, 100, 0.1f, -0.2f, 102.5f, 95, 1},
  };
  for (const FlightCase& c : cases) {
    FakeWorld world;
    GameState& s = world.state();
    // No start values are given here, so the table needs its size before slot 3 is written.
    s.shotTable.dimension(5);
    ShotRecord shot = testing::shotAt(c.x, c.y);
    shot.dx = c.dx;
    shot.dy = c.dy;
    s.shotTable[3] = shot;
    stepShots(world.game);
    const ShotRecord& after = s.shotTable[3];
    // The sum is made in double and rounded to float once, so exact equality can be asked for. The
    // table's decimals, such as 320.01, are only near the stored floats and get a tolerance
    // instead.
    const float wantX =
        static_cast<float>(static_cast<double>(c.x) + 25.0 * static_cast<double>(c.dx));
    const float wantY =
        static_cast<float>(static_cast<double>(c.y) + 25.0 * static_cast<double>(c.dy));
    EXPECT_EQ(after.x, wantX) << "from (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(after.y, wantY) << "from (" << c.x << ", " << c.y << ")";
    EXPECT_NEAR(after.x, c.afterX, 1e-4) << "from (" << c.x << ", " << c.y << ")";
    EXPECT_NEAR(after.y, c.afterY, 1e-4) << "from (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(after.active, c.active) << "from (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(after.dx, c.dx);  // a freed slot keeps its direction
  }
}

TEST(StepShots, FreeSlotsStayPut) {
  FakeWorld world;
  GameState& s = world.state();
  s.shotTable.dimension(5);
  ShotRecord freed = testing::shotAt(30, 40);
  // A direction other than 0 makes a wrong step visible: x would become 36.25.
  freed.dx = 0.25f;
  freed.active = 0;
  s.shotTable[5] = freed;
  stepShots(world.game);
  EXPECT_EQ(s.shotTable[5], freed);
}

// Slot 5 is moved like the others should anything put a shot there.
TEST(StepShots, WalksAllFiveSlots) {
  FakeWorld world;
  GameState& s = world.state();
  s.shotTable.dimension(5);
  ShotRecord shot = testing::shotAt(100, 100);
  shot.dx = 0.25f;
  s.shotTable[5] = shot;
  stepShots(world.game);
  // One step adds 25 * 0.25 = 6.25 to 100.
  EXPECT_EQ(s.shotTable[5].x, 106.25f);
}

}  // namespace
}  // namespace vex
