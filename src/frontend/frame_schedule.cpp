/*
 * Moves a stored deadline on by one period per frame and returns the time left.
 */
#include "frontend/frame_schedule.h"

#include <algorithm>

namespace vex {

double FrameSchedule::waitAfterFrame(double nowSeconds) {
  if (!deadline_ || nowSeconds - *deadline_ > longestCatchUpSeconds) deadline_ = nowSeconds;
  *deadline_ += periodSeconds_;
  return std::max(0.0, *deadline_ - nowSeconds);
}

}  // namespace vex
