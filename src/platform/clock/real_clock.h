// The wall clock of the running program: local time of day in clock ticks, a steady clock, and
// an idle() that lets a moment pass while keeping the window alive.
#pragma once

#include <chrono>
#include <functional>

#include "platform/services.h"

namespace vex {

class RealClock : public ClockService {
 public:
  RealClock();

  float clockSeconds() override;
  double monotonicSeconds() override;
  // Sleeps about a millisecond, then calls the idle hook.
  void idle() override;

  // Called inside idle(), e.g. to pump window events while the game or the speaker waits.
  void setIdleHook(std::function<void()> hook);

 private:
  std::chrono::steady_clock::time_point start_;
  std::function<void()> idleHook_;
};

}  // namespace vex
