/*
 * Checks the progress text, whose time left scales the time taken: 2700 frames left at 900 per 1.5
 * s gives 4.5 s.
 */
#include "frontend/progress_line.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

TEST(ProgressLine, SaysFramesDoneTimeTakenAndTimeLeft) {
  EXPECT_EQ(progressText(900, 3600, 1.5),
            "vexshard: video: frame 900 of 3600, 1.5 s, about 4.5 s left");
  EXPECT_EQ(progressText(900, std::nullopt, 1.5), "vexshard: video: frame 900, 1.5 s");
  // With no frame done there is no rate, so no estimate is shown.
  EXPECT_EQ(progressText(0, 3600, 0.2), "vexshard: video: frame 0 of 3600, 0.2 s");
}

}  // namespace
}  // namespace vex
