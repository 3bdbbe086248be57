#include "frontend/progress_line.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

TEST(ProgressLine, SaysFramesDoneTimeTakenAndTimeLeftAtTheMeasuredRate) {
  EXPECT_EQ(progressText(900, 3600, 1.5, 600.0),
            "vexshard: video: frame 900 of 3600, 1.5 s, about 4.5 s left");
  // Slower of late than on average: the rate measured now says how long the rest takes.
  EXPECT_EQ(progressText(900, 3600, 1.5, 300.0),
            "vexshard: video: frame 900 of 3600, 1.5 s, about 9.0 s left");
  EXPECT_EQ(progressText(900, std::nullopt, 1.5, 600.0), "vexshard: video: frame 900, 1.5 s");
  EXPECT_EQ(progressText(0, 3600, 0.2, std::nullopt), "vexshard: video: frame 0 of 3600, 0.2 s");
  EXPECT_EQ(progressText(3600, 3600, 6.0, 600.0),
            "vexshard: video: frame 3600 of 3600, 6.0 s, finishing");
}

// The total is where the run ends: the demo's "end" line, not its last key's frame.
TEST(ProgressLine, TheTotalIsTheFrameLimitOrTheDemosEndWhicheverIsFirst) {
  struct Case {
    std::optional<int> frameLimit;
    std::optional<int> endFrame;
    std::optional<long> total;
  };
  for (const Case& c : {Case{std::nullopt, 1043, 1043}, Case{3600, std::nullopt, 3600},
                        Case{3600, 1043, 1043}, Case{500, 1043, 500},
                        Case{std::nullopt, std::nullopt, std::nullopt}}) {
    EXPECT_EQ(progressTotal(c.frameLimit, c.endFrame), c.total)
        << c.frameLimit.value_or(-1) << " " << c.endFrame.value_or(-1);
  }
}

}  // namespace
}  // namespace vex
