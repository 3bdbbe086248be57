/*
 * Runs planVideo over a table of picture sizes, containers and wanted worker counts, and checks
 * that a plan stays within the memory limit with no room for another wanted worker, or that the
 * size is refused with its reason.
 */
#include "video/formats/video_plan.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

struct PlanCase {
  int width, height;
  VideoContainer container;
  int wanted;
  int workers;  // 0: refused
  bool reorder;
};

TEST(VideoPlan, WorkersAndReorderingAreLimitedToFitOrTheSizeIsRefused) {
  const PlanCase cases[] = {
      {960, 720, VideoContainer::mp4, 8, 8, true},
      {960, 720, VideoContainer::webm, 3, 3, false},  // VP9 never holds pictures back
      {3840, 2160, VideoContainer::mp4, 8, 3, true},
      {7680, 4320, VideoContainer::mp4, 8, 1, false},
      {3840, 2160, VideoContainer::webm, 8, 1, false},
      {7680, 4320, VideoContainer::webm, 8, 0, false},
  };
  for (const PlanCase& c : cases) {
    const auto plan = planVideo(c.width, c.height, c.container, c.wanted);
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    if (c.workers == 0) {
      EXPECT_FALSE(plan) << name;
      // The figure belongs to the one refused row, 7680x4320 as .webm; a refused row of another
      // size would need its own text.
      EXPECT_EQ(plan.problem(), name + ": a .webm this size needs about 2696 MiB to encode, "
                                       "more than the 1024 MiB a render may use");
      continue;
    }
    // A refusal ends the test here, since the lines below read through the plan.
    ASSERT_TRUE(plan) << name << ": " << plan.problem();
    EXPECT_EQ(plan->workers, c.workers) << name;
    // At 7680x4320 as .mp4, one of the eight wanted workers is left and reordering is off.
    EXPECT_EQ(plan->reorder, c.reorder) << name;
    EXPECT_LE(plan->memoryBytes, videoMemoryLimitBytes) << name;
    // The plan is the most that fits: one more worker would not.
    EXPECT_TRUE(plan->workers == c.wanted ||
                videoMemoryEstimate(c.width, c.height, c.container, plan->workers + 1,
                                    plan->reorder) > videoMemoryLimitBytes)
        << name;
  }
}

}  // namespace
}  // namespace vex
