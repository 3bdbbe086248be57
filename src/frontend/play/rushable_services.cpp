/*
 * Wraps a clock and a speaker so that waits can be skipped and queued sound dropped while rushing.
 */
#include "frontend/play/rushable_services.h"

#include "platform/clock/clock_reading.h"

namespace vex {

float RushableClock::clockSeconds() {
  const float reading = inner_.clockSeconds();
  if (skippedSeconds_ == 0.0) return reading;
  return clockReadingFromTimeOfDay(static_cast<double>(reading) + skippedSeconds_);
}

double RushableClock::monotonicSeconds() { return inner_.monotonicSeconds() + skippedSeconds_; }

void RushableClock::idle() {
  if (!rushing_) {
    inner_.idle();
    return;
  }
  // Both readings add this sum, and it is kept when rushing ends, so neither falls back by the
  // time skipped.
  skippedSeconds_ += 1.0 / clockTicksPerSecond;
}

void RushableSound::playMacro(std::string_view macro) {
  inner_.playMacro(macro);
  if (rushing_) dropQueued_();
}

void RushableSound::tone(int frequencyHz, float durationTicks) {
  inner_.tone(frequencyHz, durationTicks);
  if (rushing_) dropQueued_();
}

}  // namespace vex
