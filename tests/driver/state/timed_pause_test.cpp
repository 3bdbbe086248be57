// The timed pause: its target, its one-second window, midnight, and its bound on waits that no
// reading could end.
#include "driver/state/timed_pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/clock/virtual_clock.h"
#include "support/fakes.h"

namespace vex {
namespace {

using testing::FakeClock;

// The target is a time of day, so a sum of 86400 or more has a day taken off: 86398.5 + 3 =
// 86401.5 becomes 1.5. A sum of exactly 86400 becomes 0, as 86399 + 1 shows.
TEST(PauseTarget, AddsTheLengthAndMovesPastMidnightIntoTheNextDay) {
  struct Case {
    float reading, seconds, target;
  };
  const std::vector<Case> cases{
      {1000.5f, 3, 1003.5f}, {0, 1, 1},     {86396.5f, 3, 86399.5f}, {86398.5f, 3, 1.5f},
      {86399, 1, 0},         {86397, 3, 0}, {86399.5f, 2, 1.5f},     {86398.0f, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pauseTarget(c.reading, c.seconds), c.target)
        << "reading " << c.reading << " + " << c.seconds;
  }
}

// The two readings are held to different ends: the first must have reached the target, and the
// second must be below the target plus one. For target 1003.5, the pair 1003.5 and 1004.5 fails on
// the second, while 1003.45 and 1003.5 fails on the first. With target 0, a first reading of
// 86399.95 and a second of 0 passes, although midnight fell between them.
TEST(PauseWindow, OpenFromTheTargetToJustBelowOneSecondPast) {
  struct Case {
    float first, second, target;
    bool holds;
  };
  const std::vector<Case> cases{
      {1003.5f, 1003.5f, 1003.5f, true},  {1003.45f, 1003.5f, 1003.5f, false},
      {1004.4f, 1004.45f, 1003.5f, true}, {1003.5f, 1004.5f, 1003.5f, false},
      {1004.5f, 1004.5f, 1003.5f, false}, {86399.9f, 86399.9f, 1.5f, false},
      {1.5f, 1.5f, 1.5f, true},           {2.45f, 2.45f, 1.5f, true},
      {0.0f, 0.0f, 0.0f, true},           {86399.95f, 0.0f, 0.0f, true},
      {1.0f, 1.0f, 0.0f, false},          {1003.0f, 1003.6f, 1003.5f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pauseWindowHolds(c.first, c.second, c.target), c.holds)
        << "readings " << c.first << ", " << c.second << " target " << c.target;
  }
}

// The limit itself counts as overdue: a pause of 3 is overdue from 4.0, not just after it.
TEST(PauseOverdue, OneSecondPastTheLengthOnTheMonotonicClock) {
  EXPECT_FALSE(pauseOverdue(0.0, 3));
  EXPECT_FALSE(pauseOverdue(3.999, 3));
  EXPECT_TRUE(pauseOverdue(4.0, 3));
  EXPECT_FALSE(pauseOverdue(1.999, 1));
  EXPECT_TRUE(pauseOverdue(2.0, 1));
}

// Scripted readings: the start, then two per check.
struct ScriptCase {
  const char* name;
  float seconds;
  std::vector<float> readings;
  // One for the start plus two for each check made, so 5 means that the second check ended the
  // wait.
  int readingsTaken;
};

TEST(PauseSeconds, EndsAtTheFirstCheckInsideTheWindow) {
  // The trailing 9s lie outside every window here, so a wait that ran on past its proper end would
  // take more readings than expected. In the second case the target is 1003.5: the first pair
  // fails on 1004.5, the next on 1003.4, and the pair of 1004.0 ends it, giving 1 + 3 * 2 = 7.
  const std::vector<ScriptCase> cases{
      {"plain", 3, {1000.5f, 1003.4f, 1003.4f, 1003.5f, 1003.5f, 9, 9}, 5},
      {"second reading past the window",
       3,
       {1000.5f, 1003.5f, 1004.5f, 1003.4f, 1003.6f, 1004.0f, 1004.0f, 9, 9},
       7},
      {"late in the window", 3, {1000.5f, 1004.49f, 1004.49f, 9, 9}, 3},
      {"no reading before midnight ends it",
       3,
       {86398.5f, 86399.9f, 86399.9f, 0.5f, 0.5f, 1.5f, 1.5f, 9, 9},
       7},
      {"across midnight, late in the window", 3, {86398.5f, 86399.9f, 86399.9f, 2.4f, 2.4f}, 5},
      {"target exactly midnight", 1, {86399.0f, 86399.95f, 86399.95f, 0.0f, 0.0f, 9, 9}, 5},
  };
  for (const ScriptCase& c : cases) {
    FakeClock clock(c.readings, 0.01);
    pauseSeconds(clock, c.seconds);
    EXPECT_EQ(clock.readings(), c.readingsTaken) << c.name;
    // The wait idles between checks but not after the last: 7 readings are three checks and two
    // idles.
    EXPECT_EQ(clock.idles(), (c.readingsTaken - 3) / 2) << c.name;
  }
}

// A clock moving with the monotonic time, in the clock's ticks.
struct TickingCase {
  double start;
  float seconds;
  // The first bound is included and the second is not, as in the window itself.
  float windowFrom, windowTo;
};

TEST(PauseSeconds, OnATickingClockEndsInsideTheWindow) {
  const std::vector<TickingCase> cases{
      {1000.5, 3, 1003.5f, 1004.5f},
      {86398.5, 3, 1.5f, 2.5f},
      {86399.0, 1, 0.0f, 1.0f},
      {0.0, 2, 2.0f, 3.0f},
  };
  for (const TickingCase& c : cases) {
    FakeClock clock = FakeClock::ticking(c.start);
    pauseSeconds(clock, c.seconds);
    // Read after the pause has returned, so this is a later reading than those that ended it, and
    // it must still be inside the window.
    const float end = clock.clockSeconds();
    EXPECT_GE(end, c.windowFrom) << "start " << c.start;
    EXPECT_LT(end, c.windowTo) << "start " << c.start;
    // A wait ended by the overdue bound would have lasted at least a second more than its length,
    // so this limit shows that the window ended it.
    EXPECT_LT(clock.monotonicSeconds(), static_cast<double>(c.seconds) + 0.2)
        << "start " << c.start;
  }
}

// The source gives the time of day as a function of the monotonic time, which lets the two clocks
// drift apart.
struct StuckCase {
  const char* name;
  float seconds;
  FakeClock::Source source;
};

// Where no reading can fall in the window, the wait ends at the first check a second past the
// pause's length.
TEST(PauseSeconds, EndsWhereNoReadingCanHitTheWindow) {
  const std::vector<StuckCase> cases{
      {"target after the day's last reading", 1,
       [](double t) {
         // The target is 86398.95 + 1 = 86399.95, but the readings stop at 86399.94 and then start
         // again from 0, below the target for the rest of the wait.
         return t < 1.05 ? std::min(86398.95f + static_cast<float>(t), 86399.94f)
                         : static_cast<float>(t - 1.05);
       }},
      {"wait held up past the window", 3,
       [](double t) { return static_cast<float>(t < 2 ? 1000.5 + t : 1005 + t); }},
      {"clock set back", 3,
       [](double t) { return static_cast<float>(t < 1 ? 1000.5 + t : 500 + t); }},
      {"clock set forward", 3,
       [](double t) { return static_cast<float>(t < 1 ? 1000.5 + t : 5000 + t); }},
      {"clock stopped", 2, [](double) { return 1000.5f; }},
  };
  for (const StuckCase& c : cases) {
    FakeClock clock(c.source, 0.01);
    pauseSeconds(clock, c.seconds);
    // A pause of 3 must end at about 4 on the monotonic clock. The small margin below is for
    // rounding, and the one above is just over the 0.01 given to the clock.
    const double bound = static_cast<double>(c.seconds) + 1;
    EXPECT_GE(clock.monotonicSeconds(), bound - 1e-9) << c.name;
    EXPECT_LT(clock.monotonicSeconds(), bound + 0.011) << c.name;
  }
}

// A clock set forward into the window ends the wait at once, as any reading in it does.
TEST(PauseSeconds, ClockSetIntoTheWindowEndsEarly) {
  // The start of 1000.5 makes the target 1003.5, so the jump to 1003.6 lands inside the window
  // after one second of a three-second pause.
  FakeClock clock([](double t) { return static_cast<float>(t < 1 ? 1000.5 + t : 1003.6); }, 0.01);
  pauseSeconds(clock, 3);
  EXPECT_NEAR(clock.monotonicSeconds(), 1.0, 0.011);
}

// The platform's own virtual clock, whose idle() moves one tick.
TEST(PauseSeconds, OnTheVirtualClockAcrossMidnight) {
  const std::vector<TickingCase> cases{
      {1000.5, 3, 1003.5f, 1004.5f}, {86398.5, 3, 1.5f, 2.5f}, {86399.0, 1, 0.0f, 1.0f}};
  for (const TickingCase& c : cases) {
    VirtualClock clock(c.start);
    pauseSeconds(clock, c.seconds);
    const float end = clock.clockSeconds();
    EXPECT_GE(end, c.windowFrom) << "start " << c.start;
    EXPECT_LT(end, c.windowTo) << "start " << c.start;
  }
}

TEST(PauseSeconds, TakesTheGamesClock) {
  testing::FakeWorld world;
  // The target is 501, so the first check succeeds: one starting reading and two more. The count
  // on the world's clock shows that the pause read that one.
  world.clock = FakeClock({500.0f, 501.0f, 501.0f});
  pauseSeconds(world.game, 1);
  EXPECT_EQ(world.clock.readings(), 3);
}

}  // namespace
}  // namespace vex
