#include "frontend/program/frame_pacer.h"

#include <thread>

namespace vex {

namespace {
// A hiccup shorter than this (a busy machine, a slow X server) is made up by starting the next
// frames at once, so the game keeps its speed; a longer stall (the window dragged, the
// machine suspended) starts the count afresh rather than racing through a burst of frames.
constexpr std::chrono::milliseconds catchUpLimit{100};
}  // namespace

FramePacer::FramePacer(int fps) {
  if (fps > 0) {
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  }
}

FramePacer::Clock::time_point FramePacer::nextStart(Clock::time_point now) {
  if (!period_) return now;
  Clock::time_point next = deadline_ ? *deadline_ + *period_ : now + *period_;
  if (next + catchUpLimit < now) next = now;
  deadline_ = next;
  return next;
}

// A sleep wakes a few tens of microseconds late, a sliver of a frame and nothing the picture
// shows (it is not tied to the screen's refresh), so no spin is worth its cost.
void FramePacer::waitUntil(Clock::time_point deadline) { std::this_thread::sleep_until(deadline); }

}  // namespace vex
