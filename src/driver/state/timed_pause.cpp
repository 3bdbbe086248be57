// Holding the program for whole seconds by the clock of seconds since midnight, across midnight.
#include "driver/state/timed_pause.h"

namespace vex {

float pauseTarget(float reading, float seconds) {
  auto target = static_cast<float>(static_cast<double>(reading) + static_cast<double>(seconds));
  if (target >= secondsPerDay) {
    target = static_cast<float>(static_cast<double>(target) - secondsPerDay);
  }
  return target;
}

// The window's upper edge is what carries a pause across midnight: before midnight the clock
// lies far more than a second past a target moved into the next day.
bool pauseWindowHolds(float firstReading, float secondReading, float target) {
  const bool reached = firstReading >= target;
  const bool withinSecond = static_cast<double>(secondReading) - static_cast<double>(target) < 1.0;
  return reached && withinSecond;
}

bool pauseOverdue(double monotonicElapsed, float seconds) {
  return monotonicElapsed >= static_cast<double>(seconds) + 1.0;
}

void pauseSeconds(ClockService& clock, float seconds) {
  const double start = clock.monotonicSeconds();
  const float target = pauseTarget(clock.clockSeconds(), seconds);
  for (;;) {
    // Both readings are taken in every check, whatever the first one shows.
    const float first = clock.clockSeconds();
    const float second = clock.clockSeconds();
    if (pauseWindowHolds(first, second, target)) return;
    if (pauseOverdue(clock.monotonicSeconds() - start, seconds)) return;
    clock.idle();
  }
}

void pauseSeconds(Game& game, float seconds) { pauseSeconds(game.platform.clock, seconds); }

}  // namespace vex
