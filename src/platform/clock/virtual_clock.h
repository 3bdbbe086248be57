// A clock that moves only when told: the run's host advances it per frame and waits jump it, so
// runs are deterministic and never wait in real time.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/services.h"

namespace vex {

class VirtualClock : public ClockService {
 public:
  // startSecondsOfDay from 0 up to below 86400; throws std::invalid_argument otherwise.
  explicit VirtualClock(double startSecondsOfDay);

  // Reads the start value (to the hundredth) plus the whole clock ticks elapsed since.
  float clockSeconds() override;
  // The elapsed seconds.
  double monotonicSeconds() override;
  // Moves to the next moment the reading changes: the next clock tick.
  void idle() override;

  // The run's host: one frame's worth of time. Negative or non-finite seconds throw
  // std::invalid_argument.
  void advance(double seconds);
  // Moves forward to the given elapsed time; an earlier time changes nothing.
  void advanceTo(double elapsedSeconds);
  double elapsedSeconds() const { return elapsed_; }
  std::int64_t ticksElapsed() const;
  // Told each time the clock is about to move on, with the elapsed time it moves to, while
  // elapsedSeconds() still reads the time it leaves: what was shown until then held till now.
  void setMoveObserver(std::function<void(double toElapsedSeconds)> observer) {
    moveObserver_ = std::move(observer);
  }

 private:
  double start_;
  void moveTo(double elapsedSeconds);

  double elapsed_ = 0.0;
  std::function<void(double)> moveObserver_;
};

}  // namespace vex
