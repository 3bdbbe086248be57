// When the browser host starts each frame: on a fixed grid of real time, so the rate does not
// drift with the display's refresh or with how late the browser wakes the page.
#pragma once

#include <optional>

namespace vex {

class FrameSchedule {
 public:
  // A page held back for longer than this (a machine asleep) starts the grid afresh instead
  // of running every missed frame.
  static constexpr double longestCatchUpSeconds = 120.0;

  explicit FrameSchedule(double periodSeconds) : periodSeconds_(periodSeconds) {}

  // Seconds to wait after a frame that ended at nowSeconds; 0 while the page is behind (a
  // background tab whose timers the browser slows), so the missed frames run back to back.
  double waitAfterFrame(double nowSeconds);
  // The grid starts again from the next frame's end: frames missed while paused or hidden are
  // not run back to back.
  void restart() { deadline_.reset(); }

 private:
  double periodSeconds_;
  std::optional<double> deadline_;
};

}  // namespace vex
