// Frame pacing for the window: each frame starts at its own deadline, one period after the
// last, so the rate does not drift with how long frames take.
#pragma once

#include <chrono>
#include <optional>

namespace vex {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(int fps);  // 0 = unpaced

  // The moment the next frame may start, for a frame that ended at now. Frames late by a
  // little start at once until the count is made up; a frame late by more than a tenth of a
  // second starts the count afresh instead of rushing to catch up.
  Clock::time_point nextStart(Clock::time_point now);

  // Sleeps until the deadline.
  static void waitUntil(Clock::time_point deadline);

 private:
  std::optional<Clock::duration> period_;
  std::optional<Clock::time_point> deadline_;
};

}  // namespace vex
