// The ship step: wrap before the move, turning and the heading wrap, thrust or drag, exact figures.
#include "sim/ship_motion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "sim/field.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeWorld;

// Bit patterns are compared because a nearby value is not enough: the thrust and drag figures
// further down depend on the last digits of both constants.
TEST(ShipConstants, AreTheGamesOwnFigures) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(degToRad), 0x3F91DF46A25CA311u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(dragFactor), 0x3F79999Au);
}

// A heading, the two turn keys, and the heading after one step. Left adds 5.625 and right takes it
// away; a result above 360 becomes 0 and one below 0 becomes 360.
struct TurnCase {
  float heading;
  std::int16_t left, right;
  float after;
};

TEST(ShipTurn, HeadingWrapsThroughBothEndsOfTheCircle) {
  // Both keys together cancel out even at the ends: from 360, left goes to 0 and right brings it
  // back to 360.
  const std::vector<TurnCase> cases{
      {354.375f, 1, 0, 360}, {360, 1, 0, 0},        {0, 1, 0, 5.625f},     {5.625f, 0, 1, 0},
      {0, 0, 1, 360},        {360, 0, 1, 354.375f}, {270, 1, 0, 275.625f}, {270, 0, 1, 264.375f},
      {270, 1, 1, 270},      {360, 1, 1, 360},      {0, 1, 1, 0},          {90, 0, 0, 90},
  };
  for (const TurnCase& c : cases) {
    FakeWorld world;
    GameState& s = world.state();
    s.shipHeading = c.heading;
    s.keyLeft = c.left;
    s.keyRight = c.right;
    stepShip(world.game);
    EXPECT_EQ(s.shipHeading, c.after)
        << "heading " << c.heading << " left " << c.left << " right " << c.right;
  }
}

// The two frames at 360 and 0 point the same way, so a full turn takes 65 steps.
TEST(ShipTurn, FullTurnTakesSixtyFiveStepsEitherWay) {
  for (const bool left : {true, false}) {
    FakeWorld world;
    GameState& s = world.state();
    s.shipHeading = 270;
    (left ? s.keyLeft : s.keyRight) = 1;
    // Turning left, 16 steps reach 360, the 17th lands on 0, and 48 more return to 270. That is 65
    // in all, though 360 / 5.625 is 64.
    for (int step = 1; step <= 65; ++step) {
      stepShip(world.game);
      // 5.625 is exact in binary, so the headings gather no rounding error and the quotient must
      // be a whole number at every step.
      const double multiple = static_cast<double>(s.shipHeading) / 5.625;
      EXPECT_EQ(multiple, static_cast<double>(static_cast<int>(multiple))) << "step " << step;
      if (step < 65) {
        EXPECT_NE(s.shipHeading, 270) << "step " << step << " left " << left;
      }
    }
    EXPECT_EQ(s.shipHeading, 270) << "left " << left;
  }
}

struct WrapCase {
  float x, y;
  float afterX, afterY;
};

// At rest, so the step leaves only the wrap's effect.
TEST(ShipWrap, StrictBoundsSendTheShipToTheOppositeEdge) {
  // Unlike the rocks, which re-enter at 10, the ship goes to 0 when it passes a high bound. The
  // last row shows that even the smallest negative x counts as outside.
  const std::vector<WrapCase> cases{
      {160, -0.5f, 160, 200}, {160, 200.5f, 160, 0}, {160, 0, 160, 0},       {160, 200, 160, 200},
      {-0.1f, 100, 320, 100}, {320.5f, 100, 0, 100}, {0, 100, 0, 100},       {320, 100, 320, 100},
      {-3, -3, 320, 200},     {400, 300, 0, 0},      {-1e-30f, 50, 320, 50},
  };
  for (const WrapCase& c : cases) {
    FakeWorld world;
    GameState& s = world.state();
    s.shipX = c.x;
    s.shipY = c.y;
    stepShip(world.game);
    EXPECT_EQ(s.shipX, c.afterX) << "from (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(s.shipY, c.afterY) << "from (" << c.x << ", " << c.y << ")";
  }
}

TEST(ShipWrap, ComesBeforeTheMoveSoTheShipMayEndOutside) {
  FakeWorld world;
  GameState& s = world.state();
  s.shipX = 319.5f;
  s.shipY = 0.5f;
  s.shipVX = 1;
  s.shipVY = -1;
  s.keyThrust = 1;
  s.shipHeading = 90;  // thrust keeps the velocity from drag and adds a hair
  stepShip(world.game);
  EXPECT_GT(s.shipX, 320);
  // Thrust at heading 90 adds 0.25 to vy, giving -0.75, and 0.5 - 0.75 = -0.25. The wrap had
  // already looked at 0.5, so this stays outside until the next step.
  EXPECT_EQ(s.shipY, -0.25f);
  s.keyThrust = 0;
  // With no velocity the second step only wraps, so the edges can be checked exactly.
  s.shipVX = 0;
  s.shipVY = 0;
  stepShip(world.game);
  EXPECT_EQ(s.shipX, 0);
  EXPECT_EQ(s.shipY, 200);
}

struct ThrustCase {
  float heading;
  std::uint32_t vxBits, vyBits;
};

TEST(ShipThrust, FromRestGivesTheseVelocitiesBitForBit) {
  // Thrust adds a quarter of -cos to vx and of sin to vy. The tiny cross components arise because
  // 180 * degToRad exceeds pi by about 4.1e-10, a quarter of which is the 1.03e-10 in the last
  // row.
  const std::vector<ThrustCase> cases{
      {270, 0xAF29229Du, 0xBE800000u},  // vx about -1.5e-10, vy -0.25
      {0, 0xBE800000u, 0x00000000u},    // vx -0.25, vy 0
      {90, 0x2E61837Cu, 0x3E800000u},   // vx about 5.1e-11, vy 0.25
      {180, 0x3E800000u, std::bit_cast<std::uint32_t>(-1.0255171711825994e-10f)},
  };
  for (const ThrustCase& c : cases) {
    FakeWorld world;
    GameState& s = world.state();
    s.shipX = 160;
    s.shipY = 100;
    s.shipHeading = c.heading;
    s.keyThrust = 1;
    stepShip(world.game);
    // Comparing bits also tells 0 from -0, which a float comparison would treat as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.shipVX), c.vxBits) << "heading " << c.heading;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.shipVY), c.vyBits) << "heading " << c.heading;
  }
}

TEST(ShipThrust, MovesByTheNewVelocityAndHasNoSpeedLimit) {
  FakeWorld world;
  GameState& s = world.state();
  s.shipX = 160;
  s.shipY = 100;
  s.shipHeading = 0;
  s.keyThrust = 1;
  stepShip(world.game);
  // The first step already moves by 0.25, so thrust is applied before the position changes.
  EXPECT_EQ(s.shipX, 159.75f);
  EXPECT_EQ(s.shipY, 100);
  for (int frame = 2; frame <= 40; ++frame) stepShip(world.game);
  // 40 frames of 0.25 add up to exactly 10, with no rounding and no cap.
  EXPECT_EQ(s.shipVX, -10);
}

TEST(ShipDrag, ShrinksEachNonzeroComponentByTheSingleFactor) {
  FakeWorld world;
  GameState& s = world.state();
  s.shipX = 100;
  s.shipY = 100;
  s.shipVX = 1;
  s.shipVY = 0;
  stepShip(world.game);
  EXPECT_EQ(static_cast<double>(s.shipVX), 0.9750000238418579);
  EXPECT_EQ(s.shipVY, 0);
  stepShip(world.game);
  // Each product is rounded to a single before the next step, so this is not quite the square of
  // the factor taken in double.
  EXPECT_EQ(static_cast<double>(s.shipVX), 0.9506250619888306);
  s.shipVX = 0;
  s.shipVY = -1;
  stepShip(world.game);
  EXPECT_EQ(s.shipVX, 0);
  EXPECT_EQ(static_cast<double>(s.shipVY), -0.9750000238418579);
}

TEST(ShipDrag, NeverActsInAFrameWithThrust) {
  FakeWorld world;
  GameState& s = world.state();
  s.shipX = 100;
  s.shipY = 100;
  s.shipVX = 1;
  s.shipHeading = 0;
  s.keyThrust = 1;
  stepShip(world.game);
  // 1 - 0.25; drag in the same frame would leave less than 0.75.
  EXPECT_EQ(s.shipVX, 0.75f);
}

TEST(ShipStep, RunsWhileTheShipIsOutOfPlay) {
  FakeWorld world;
  GameState& s = world.state();
  s.shipPresent = 0;
  s.shipX = 160;
  s.shipY = 100;
  s.shipHeading = 0;
  s.keyLeft = 1;
  s.keyThrust = 1;
  stepShip(world.game);
  EXPECT_EQ(s.shipHeading, 5.625f);
  EXPECT_NE(s.shipX, 160);
  // At heading 0 thrust gives no vy at all, so a changed y shows that the turn to 5.625 comes
  // before the thrust in the same step.
  EXPECT_NE(s.shipY, 100);
}

}  // namespace
}  // namespace vex
