#include "frontend/frame_schedule.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

constexpr double period = 1.0 / 60;

TEST(FrameSchedule, FramesStartOnAFixedGridWhateverTheyTake) {
  FrameSchedule schedule(period);
  EXPECT_NEAR(schedule.waitAfterFrame(10.0), period, 1e-12);
  // The page woke late and the frame took long: the next start stays on the grid.
  EXPECT_NEAR(schedule.waitAfterFrame(10.0 + period + 0.010), period - 0.010, 1e-12);
  EXPECT_NEAR(schedule.waitAfterFrame(10.0 + 2 * period + 0.001), period - 0.001, 1e-12);
}

TEST(FrameSchedule, ARestartRunsNoMissedFrames) {
  FrameSchedule schedule(period);
  schedule.waitAfterFrame(10.0);
  // Five seconds paused: without the restart the next 300 frames would have no wait.
  schedule.restart();
  EXPECT_NEAR(schedule.waitAfterFrame(15.0), period, 1e-12);
  EXPECT_NEAR(schedule.waitAfterFrame(15.0 + period), period, 1e-12);
}

TEST(FrameSchedule, NoDriftOverAMinute) {
  FrameSchedule schedule(period);
  double now = 0.0;
  for (int frame = 0; frame < 3600; ++frame) now += schedule.waitAfterFrame(now) + 0.0003;
  // The last frame ended 0.3 ms after its start, the 3600th grid point.
  EXPECT_NEAR(now, 3600 * period + 0.0003, 1e-9);
}

TEST(FrameSchedule, ABackgroundTabCatchesUpBackToBack) {
  FrameSchedule schedule(period);
  schedule.waitAfterFrame(0.0);
  // A second passed without a wake-up: about 59 frames run at once, then the grid resumes.
  int atOnce = 0;
  while (schedule.waitAfterFrame(1.0) == 0.0) ++atOnce;
  EXPECT_EQ(atOnce, 58);
}

TEST(FrameSchedule, AMachineAsleepStartsTheGridAfresh) {
  FrameSchedule schedule(period);
  schedule.waitAfterFrame(0.0);
  const double late = FrameSchedule::longestCatchUpSeconds + 5.0;
  EXPECT_NEAR(schedule.waitAfterFrame(late), period, 1e-12);
}

}  // namespace
}  // namespace vex
