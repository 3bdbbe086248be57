// Rocks: a level's placement from the draws, the level-clear check, drift, wrap and spin.
#include "sim/rock_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cues/cues.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeWorld;

// One draw value and the fields a rock must get when all its draws return it. x is the whole part
// of r * 320 plus 1, angle the whole part of r * 360 plus 1, size ten times the whole part of r *
// 3 plus 1, and dx and dy are r * 2 - 1. So 0.25 gives x 81, angle 91, size 10 and a drift of
// -0.5.
struct DrawCase {
  float draw;  // every one of the seven draws
  float x, y, dx, dy;
  std::int16_t size;
  float angle;
  std::int16_t spin;
};

TEST(StartLevel, FieldsFromTheDraws) {
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  // For r one step below 1, which is 1 - epsilon / 2, r * 2 - 1 is exactly 1 - epsilon, so the
  // drift can be compared for equality.
  const float twiceItLessOne = 1.0f - std::numeric_limits<float>::epsilon();
  const std::vector<DrawCase> cases{
      {0.0f, 1, -40, -1, -1, 10, 1, 1},
      {0.5f, 161, 40, 0, 0, 20, 181, -1},
      {0.999999f, 320, 40, 0.999998f, 0.999998f, 30, 360, -1},
      // Taken in double, r x 320, r x 3 and r x 360 stay below 320, 3 and 360.
      {justBelowOne, 320, 40, twiceItLessOne, twiceItLessOne, 30, 360, -1},
      {0.25f, 81, -40, -0.5f, -0.5f, 10, 91, 1},
      // The single nearest 0.7 lies just below it: r x 320 is 223.99999...
      {0.7f, 224, 40, 0.39999998f, 0.39999998f, 30, 252, -1},
  };
  for (const DrawCase& c : cases) {
    FakeWorld world;
    // The one scripted value serves all 28 draws of the level, so the four rocks must come out
    // alike.
    world.random.script({c.draw});
    startLevel(world.game);
    const GameState& s = world.state();
    ASSERT_EQ(s.rockTable.upper(), 4) << "draw " << c.draw;
    for (int i = 1; i <= 4; ++i) {
      const RockRecord& r = s.rockTable[i];
      EXPECT_EQ(r.x, c.x) << "draw " << c.draw << " rock " << i;
      EXPECT_EQ(r.y, c.y) << "draw " << c.draw << " rock " << i;
      EXPECT_EQ(r.dx, c.dx) << "draw " << c.draw << " rock " << i;
      EXPECT_EQ(r.dy, c.dy) << "draw " << c.draw << " rock " << i;
      EXPECT_EQ(r.size, c.size) << "draw " << c.draw << " rock " << i;
      EXPECT_EQ(r.angle, c.angle) << "draw " << c.draw << " rock " << i;
      EXPECT_EQ(r.spin, c.spin) << "draw " << c.draw << " rock " << i;
      EXPECT_EQ(r.active, 1) << "draw " << c.draw << " rock " << i;
    }
  }
}

TEST(StartLevel, TakesSevenDrawsPerRockInFieldOrder) {
  FakeWorld world;
  // The first seven values belong to rock 1 and the next seven to rock 2, in the order x, y, dx,
  // dy, size, angle, spin. Neighbouring values differ, so a swapped pair of draws would show up in
  // the fields.
  world.random.script(
      {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f, 0.6f, 0.75f, 0.0f, 0.4f, 0.0f, 0.2f});
  startLevel(world.game);
  const RockRecord& first = world.state().rockTable[1];
  EXPECT_EQ(first.x, 33);
  EXPECT_EQ(first.y, -40);
  EXPECT_EQ(first.dx, static_cast<float>(static_cast<double>(0.3f) * 2 - 1));
  EXPECT_EQ(first.dy, static_cast<float>(static_cast<double>(0.4f) * 2 - 1));
  EXPECT_EQ(first.size, 20);
  // 0.6 as a single is a hair above 0.6, so r * 360 is just over 216 and its whole part plus 1 is
  // 217.
  EXPECT_EQ(first.angle, 217);
  EXPECT_EQ(first.spin, -1);
  const RockRecord& second = world.state().rockTable[2];
  EXPECT_EQ(second.x, 288);  // 0.9 as a single is a hair below 0.9
  EXPECT_EQ(second.y, 40);
  EXPECT_EQ(second.dx, 0.5f);
  EXPECT_EQ(second.dy, -1);
  // 0.4 * 3 = 1.2, whole part 1, hence size (1 + 1) * 10.
  EXPECT_EQ(second.size, 20);
  EXPECT_EQ(second.angle, 1);
  EXPECT_EQ(second.spin, 1);
  // The exact total shows that no draw is made and thrown away, which would shift the fields of
  // every later rock.
  EXPECT_EQ(world.random.drawn(), 4 * 7);
}

TEST(StartLevel, EachLevelHasThreeMoreRocksThanItsNumberAndReplacesTheOld) {
  FakeWorld world;
  world.random.script({0.5f});
  for (int level = 1; level <= 5; ++level) {
    // Leaves a destroyed rock in the old table; finding slot 1 active after the next call proves
    // that it was refilled and not merely extended.
    if (level > 1) world.state().rockTable[1].active = 0;
    startLevel(world.game);
    const GameState& s = world.state();
    EXPECT_EQ(s.level, level);
    ASSERT_EQ(s.rockTable.upper(), level + 3);
    for (int i = 1; i <= level + 3; ++i) EXPECT_EQ(s.rockTable[i].active, 1) << level << ":" << i;
  }
  // The table is filled anew for each level, not just its added slot: 7 * 30 = 210 draws over the
  // five levels.
  EXPECT_EQ(world.random.drawn(), 7 * (4 + 5 + 6 + 7 + 8));
}

// The harness sees the filled table before the new level's tune starts.
TEST(StartLevel, TellsTheHostOfThePlacementThenSoundsTheLevel) {
  FakeWorld world;
  // Neither starting value matches what is expected below, so the checks fail if the callback is
  // never run.
  int rocksSeen = -1;
  std::size_t cuesSeen = 99;
  world.host.onLevelPlaced = [&] {
    rocksSeen = world.state().rockTable.upper();
    cuesSeen = world.sound.macros.size();
  };
  startLevel(world.game);
  EXPECT_EQ(world.host.levelsPlaced, 1);
  EXPECT_EQ(rocksSeen, 4);
  EXPECT_EQ(cuesSeen, 0u);
  EXPECT_EQ(world.sound.macros, std::vector<std::string>{std::string(cueNewLevel)});
}

TEST(CheckLevelClear, StartsALevelOnlyWhenNoRockIsActive) {
  struct Case {
    std::vector<std::int16_t> active;
    bool starts;
  };
  // A lone active rock is tried in the first, second and last slot, so a scan that stops short or
  // looks at one end would fail.
  const std::vector<Case> cases{
      {{0, 0, 0, 0}, true},  {{1, 0, 0, 0}, false}, {{0, 0, 0, 1}, false},
      {{0, 1, 0, 0}, false}, {{1, 1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    FakeWorld world;
    std::vector<RockRecord> rocks;
    for (std::int16_t flag : c.active) {
      RockRecord rock = testing::still(50, 50, 10);
      rock.active = flag;
      rocks.push_back(rock);
    }
    testing::placeRocks(world.state(), 1, rocks);
    checkLevelClear(world.game);
    // The table was placed as level 1, so a start shows as level 2.
    EXPECT_EQ(world.state().level, c.starts ? 2 : 1)
        << "flags " << ::testing::PrintToString(c.active);
    EXPECT_EQ(world.host.levelsPlaced, c.starts ? 1 : 0)
        << "flags " << ::testing::PrintToString(c.active);
  }
}

// A rock's position and drift, and where one step must leave it. The drift is added first and the
// bounds are tested on the result.
struct RockStepCase {
  float x, y, dx, dy;
  float afterX, afterY;
};

TEST(StepRocks, WrapAtEachBoundOnAndBeyond) {
  // Past the low bounds a rock goes to 320 or 200, but past the high bounds it re-enters at 10,
  // not 0. The first row is a rock still at its starting height of -40: with a drift of at most 1
  // it cannot reach 0 in one step, so it moves to the bottom edge at once.
  const std::vector<RockStepCase> cases{
      {100, -40, 0, 0.8f, 100, 200},     // y + dy = -39.2
      {100, 200, 0, 0.3f, 100, 10},      // 200.3: the rocks' own re-entry at 10
      {0, 100, -0.1f, 0, 320, 100},      // -0.1
      {320, 100, 0.5f, 0, 10, 100},      // 320.5
      {100, 199.5f, 0, 0.5f, 100, 200},  // on a bound stays
      {100, 0.5f, 0, -0.5f, 100, 0},    {319.5f, 100, 0.5f, 0, 320, 100},
      {0.5f, 100, -0.5f, 0, 0, 100},    {100, 50, 0.25f, -0.75f, 100.25f, 49.25f},
      {0, 0, -1, -1, 320, 200},
  };
  for (const RockStepCase& c : cases) {
    FakeWorld world;
    RockRecord rock = testing::still(c.x, c.y, 10);
    rock.dx = c.dx;
    rock.dy = c.dy;
    testing::placeRocks(world.state(), 1, {rock});
    stepRocks(world.game);
    const RockRecord& after = world.state().rockTable[1];
    EXPECT_EQ(after.x, c.afterX) << "(" << c.x << ", " << c.y << ") + (" << c.dx << ", " << c.dy
                                 << ")";
    EXPECT_EQ(after.y, c.afterY) << "(" << c.x << ", " << c.y << ") + (" << c.dx << ", " << c.dy
                                 << ")";
  }
}

TEST(StepRocks, AngleWrapsThroughBothEnds) {
  struct Case {
    std::int16_t spin;
    std::vector<float> angles;
  };
  // Each list opens with the starting angle, followed by the angle after each step. 360 and 0 are
  // separate stops: 360 + 1 goes to 0, and 0 - 1 goes to 360, so a full circle has 361 of them.
  const std::vector<Case> cases{{1, {358, 359, 360, 0, 1}}, {-1, {2, 1, 0, 360, 359}}};
  for (const Case& c : cases) {
    FakeWorld world;
    RockRecord rock = testing::still(100, 100, 10);
    rock.spin = c.spin;
    rock.angle = c.angles[0];
    testing::placeRocks(world.state(), 1, {rock});
    for (std::size_t i = 1; i < c.angles.size(); ++i) {
      stepRocks(world.game);
      EXPECT_EQ(world.state().rockTable[1].angle, c.angles[i])
          << "spin " << c.spin << " step " << i;
    }
  }
}

TEST(StepRocks, SkipsDestroyedRocks) {
  FakeWorld world;
  RockRecord moving = testing::still(100, 100, 10);
  moving.dx = 1;
  // Copied with its drift of 1, so the destroyed rock would move to 101 as well if the step did
  // not skip it; comparing the whole record covers the angle too.
  RockRecord destroyed = moving;
  destroyed.active = 0;
  testing::placeRocks(world.state(), 1, {destroyed, moving});
  stepRocks(world.game);
  EXPECT_EQ(world.state().rockTable[1], destroyed);
  EXPECT_EQ(world.state().rockTable[2].x, 101);
}

}  // namespace
}  // namespace vex
