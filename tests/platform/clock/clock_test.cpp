/*
 * Checks how a time of day becomes a clock reading, and the two clocks that give such readings.
 * The reading moves in ticks of about 0.0549 seconds, is kept to hundredths and starts again at
 * midnight. The virtual clock moves only when a test steps it or lets it idle, so its values can
 * be compared exactly; the real clock can only be held to ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/clock/clock_reading.h"
#include "platform/clock/real_clock.h"
#include "platform/clock/virtual_clock.h"

namespace vex {
namespace {

struct ReadingCase {
  double timeOfDay;
  double reading;
};

// For example, 86400.1 is 0.1 past midnight; one whole tick of 0.0549 has passed, so it reads
// 0.05. A time just before 0 belongs to the end of the previous day.
TEST(ClockReading, QuantisedToATickThenToHundredthsAndWrappedAtMidnight) {
  const std::vector<ReadingCase> cases{
      {0.0, 0.0},        {0.05, 0.0},          {0.055, 0.05},
      {3600.5, 3600.47}, {43200.25, 43200.23}, {86399.999, 86399.96},
      {86400.0, 0.0},    {86400.1, 0.05},      {-0.01, 86399.96},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.timeOfDay);
    // The expected value is narrowed to a float too, since a double such as 0.05 would not equal
    // the float nearest to it.
    EXPECT_EQ(clockReadingFromTimeOfDay(c.timeOfDay), static_cast<float>(c.reading));
  }
}

// Floats near 86400 lie 1/128 of a second apart, so 86399.999 stored directly would round up to a
// full day.
TEST(ClockReading, NeverReachesADayAsASingle) {
  for (double t = 86399.9; t < 86400.0; t += 0.0001) {
    ASSERT_LT(clockReadingFromTimeOfDay(t), 86400.0f) << t;
  }
}

TEST(VirtualClock, FirstReadingIsTheStartValue) {
  // The start is given back as it is, not cut to a tick: 43200.25 would read 43200.23 by the table
  // above.
  for (const double start : {43200.25, 0.0, 12345.67, 43200.29, 86399.99}) {
    SCOPED_TRACE(start);
    VirtualClock clock(start);
    EXPECT_EQ(clock.clockSeconds(), static_cast<float>(start));
  }
}

TEST(VirtualClock, IdleMovesToTheNextTick) {
  VirtualClock clock(43200.25);
  clock.idle();
  EXPECT_EQ(clock.ticksElapsed(), 1);
  EXPECT_EQ(clock.clockSeconds(), 43200.30f);  // 43200.25 + 0.0549
  const float before = clock.clockSeconds();
  clock.idle();
  EXPECT_EQ(clock.ticksElapsed(), 2);
  EXPECT_GT(clock.clockSeconds(), before);
  // The 19th tick is the first past one second.
  for (int i = 0; i < 17; ++i) clock.idle();
  // Two idles and these 17 make 19 ticks, about 1.04 seconds, so less than one tick past the
  // second.
  EXPECT_GE(clock.elapsedSeconds(), 1.0);
  EXPECT_LT(clock.elapsedSeconds(), 1.0 + 1.0 / clockTicksPerSecond);
}

TEST(VirtualClock, ReadingChangesOnlyAtTicks) {
  VirtualClock clock(100.0);
  // 0.05 falls short of the first tick and 0.055 is just past it. The monotonic time follows every
  // step, ticks or not.
  clock.advance(0.05);
  EXPECT_EQ(clock.clockSeconds(), 100.0f);
  clock.advance(0.005);
  EXPECT_EQ(clock.clockSeconds(), 100.05f);
  EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 0.055);
}

TEST(VirtualClock, FallsBackToZeroAtMidnight) {
  VirtualClock clock(86399.99);
  clock.idle();
  // 86399.99 + 0.0549 is 0.0449 past midnight.
  EXPECT_EQ(clock.clockSeconds(), 0.04f);
}

TEST(VirtualClock, RejectsStartsOutsideADayAndBackwardSteps) {
  // The day's end is itself outside the range. NaN needs its own case because every ordered
  // comparison with it is false.
  for (const double start : {-0.01, 86400.0, std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(start);
    EXPECT_THROW(VirtualClock{start}, std::invalid_argument);
  }
  VirtualClock clock(0.0);
  EXPECT_THROW(clock.advance(-1.0), std::invalid_argument);
  EXPECT_THROW(clock.advance(NAN), std::invalid_argument);
  clock.advance(2.0);
  // Unlike a negative step, a move to a time already passed is no error and leaves the clock where
  // it was.
  clock.advanceTo(1.0);
  EXPECT_EQ(clock.elapsedSeconds(), 2.0);
}

TEST(RealClock, ReadsHundredthsOfTheDayAndIdleCallsTheHook) {
  RealClock clock;
  const float reading = clock.clockSeconds();
  EXPECT_GE(reading, 0.0f);
  EXPECT_LT(reading, 86400.0f);
  const double hundredths = static_cast<double>(reading) * 100.0;
  EXPECT_NEAR(hundredths, std::round(hundredths), 1.0);  // a single holds ~0.8 hundredths
  int hooked = 0;
  clock.setIdleHook([&hooked] { ++hooked; });
  const double before = clock.monotonicSeconds();
  clock.idle();
  EXPECT_EQ(hooked, 1);
  EXPECT_GT(clock.monotonicSeconds(), before);
}

}  // namespace
}  // namespace vex
