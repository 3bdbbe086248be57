#include "frontend/frame_pacer.h"

#include <thread>

namespace vex {

namespace {
// A sleep can overshoot by about this much; the rest of the wait is spun.
constexpr std::chrono::microseconds spinMargin{1500};
}  // namespace

FramePacer::FramePacer(int fps) {
  if (fps > 0) {
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  }
}

FramePacer::Clock::time_point FramePacer::nextStart(Clock::time_point now) {
  if (!period_) return now;
  Clock::time_point next = deadline_ ? *deadline_ + *period_ : now + *period_;
  if (next + *period_ < now) next = now;
  deadline_ = next;
  return next;
}

void FramePacer::waitUntil(Clock::time_point deadline) {
  const Clock::time_point sleepUntil = deadline - spinMargin;
  if (Clock::now() < sleepUntil) std::this_thread::sleep_until(sleepUntil);
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace vex
