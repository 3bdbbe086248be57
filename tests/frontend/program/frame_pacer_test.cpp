#include "frontend/program/frame_pacer.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, DeadlinesFollowOnePeriodApartWhateverTheFramesTake) {
  FramePacer pacer(50);  // 20 ms
  const Clock::time_point t0{};
  EXPECT_EQ(pacer.nextStart(t0 + 1s), t0 + 1s + 20ms);
  EXPECT_EQ(pacer.nextStart(t0 + 1s + 25ms), t0 + 1s + 40ms);  // a slow frame: no drift
  EXPECT_EQ(pacer.nextStart(t0 + 1s + 41ms), t0 + 1s + 60ms);
}

TEST(FramePacer, AFrameLateByMoreThanATenthOfASecondStartsAfresh) {
  FramePacer pacer(50);
  const Clock::time_point t0{};
  pacer.nextStart(t0);
  EXPECT_EQ(pacer.nextStart(t0 + 500ms), t0 + 500ms);  // no burst of frames to catch up
  EXPECT_EQ(pacer.nextStart(t0 + 501ms), t0 + 520ms);
}

TEST(FramePacer, AShortHiccupIsMadeUpSoTheRateHolds) {
  FramePacer pacer(50);  // 20 ms
  const Clock::time_point t0{};
  pacer.nextStart(t0);                               // frame 1 due at 20 ms
  EXPECT_EQ(pacer.nextStart(t0 + 75ms), t0 + 40ms);  // late: the next starts at once
  EXPECT_EQ(pacer.nextStart(t0 + 76ms), t0 + 60ms);  // and the next
  EXPECT_EQ(pacer.nextStart(t0 + 77ms), t0 + 80ms);  // back on the count
}

TEST(FramePacer, UnpacedFramesStartAtOnce) {
  FramePacer pacer(0);
  const Clock::time_point t0{};
  EXPECT_EQ(pacer.nextStart(t0 + 3ms), t0 + 3ms);
}

TEST(FramePacer, WaitReachesTheDeadline) {
  const Clock::time_point deadline = Clock::now() + 5ms;
  FramePacer::waitUntil(deadline);
  EXPECT_GE(Clock::now(), deadline);
}

}  // namespace
}  // namespace vex
