/*
 * Derives its readings from one elapsed time, which advance() and advanceTo() change through
 * moveTo(). The clock reading counts whole ticks of that time, and idle() jumps to the next tick
 * through advanceTo().
 */
#include "platform/clock/virtual_clock.h"

#include <cmath>
#include <stdexcept>

#include "platform/clock/clock_reading.h"

namespace vex {

VirtualClock::VirtualClock(double startSecondsOfDay) : start_(startSecondsOfDay) {
  if (!isTimeOfDay(startSecondsOfDay)) {
    throw std::invalid_argument("clock start must lie from 0 up to below 86400 seconds");
  }
}

std::int64_t VirtualClock::ticksElapsed() const {
  return static_cast<std::int64_t>(std::floor(elapsed_ * clockTicksPerSecond));
}

float VirtualClock::clockSeconds() {
  // Ticks count from the start, so the first reading is the start value itself.
  const double ticks = static_cast<double>(ticksElapsed());
  // From a start of 43200, one tick adds about 0.0549 seconds and the reading is 43200.05.
  const double reading = floorToHundredths(floorToHundredths(start_) + ticks / clockTicksPerSecond);
  const auto single = static_cast<float>(reading);
  return single >= static_cast<float>(secondsPerDay) ? 0.0f : single;
}

double VirtualClock::monotonicSeconds() { return elapsed_; }

void VirtualClock::idle() {
  const std::int64_t next = ticksElapsed() + 1;
  double target = static_cast<double>(next) / clockTicksPerSecond;
  // The quotient may land a hair below the tick; step up until the tick counts.
  while (std::floor(target * clockTicksPerSecond) < static_cast<double>(next)) {
    // Stopping short would leave ticksElapsed() unchanged, and a caller idling until the reading
    // moves would gain nothing.
    target = std::nextafter(target, INFINITY);
  }
  advanceTo(target);
}

void VirtualClock::advance(double seconds) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
    throw std::invalid_argument("a clock advances by a finite, non-negative time");
  }
  moveTo(elapsed_ + seconds);
}

void VirtualClock::advanceTo(double elapsedSeconds) {
  if (elapsedSeconds > elapsed_ && std::isfinite(elapsedSeconds)) moveTo(elapsedSeconds);
}

void VirtualClock::moveTo(double elapsedSeconds) {
  // The observer runs before elapsed_ changes, and a move of zero length, such as advance(0), does
  // not call it.
  if (moveObserver_ && elapsedSeconds > elapsed_) moveObserver_(elapsedSeconds);
  elapsed_ = elapsedSeconds;
}

}  // namespace vex
