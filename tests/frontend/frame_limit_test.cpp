/*
 * Steps a FrameLimit through its two optional frame counts and endPlay, counting the frames that
 * run before reached turns true.
 */
#include "frontend/frame_limit.h"

#include <gtest/gtest.h>

#include <optional>

namespace vex {
namespace {

TEST(FrameLimit, PlayEndsAtTheFirstLimitOrWhenAsked) {
  struct Case {
    std::optional<int> frames;
    std::optional<int> demoEnd;
    bool asked;
    int lastFrame;  // the last frame run before the limit is reached
  };
  const Case cases[] = {
      {2, std::nullopt, false, 2}, {std::nullopt, 3, false, 3}, {9, 3, false, 3},
      {2, 3, false, 2},            {9, 30, true, 0},
  };
  for (const Case& c : cases) {
    FrameLimit limit(c.frames, c.demoEnd);
    if (c.asked) limit.endPlay();
    // reached is asked with the number of frames already run, before the next one starts. For {9,
    // 3} it is false at 0, 1 and 2 and true at 3, so three frames run; after endPlay it is already
    // true at 0.
    int framesRun = 0;
    while (!limit.reached(framesRun)) ++framesRun;
    EXPECT_EQ(framesRun, c.lastFrame) << c.frames.value_or(-1) << " " << c.demoEnd.value_or(-1);
  }
}

TEST(FrameLimit, WithoutLimitsPlayGoesOn) {
  const FrameLimit limit(std::nullopt, std::nullopt);
  EXPECT_FALSE(limit.reached(1'000'000));
}

}  // namespace
}  // namespace vex
