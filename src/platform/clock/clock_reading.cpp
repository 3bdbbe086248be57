/*
 * Folds a time into one day and rounds it down to a clock tick, then to a hundredth.
 */
#include "platform/clock/clock_reading.h"

#include <cmath>

namespace vex {

namespace {

double foldIntoDay(double secondsOfDay) {
  double folded = std::fmod(secondsOfDay, secondsPerDay);
  // fmod keeps the dividend's sign: -10 becomes 86390.
  if (folded < 0.0) folded += secondsPerDay;
  return folded;
}

}  // namespace

double floorToHundredths(double secondsOfDay) {
  const double hundredths = std::floor(foldIntoDay(secondsOfDay) * 100.0 + 1e-6);
  // The slack can lift a time just below midnight to 86400, which this second fold turns into 0.
  return foldIntoDay(hundredths / 100.0);
}

float clockReadingFromTimeOfDay(double secondsOfDay) {
  const double folded = foldIntoDay(secondsOfDay);
  const double ticks = std::floor(folded * clockTicksPerSecond);
  const auto reading = static_cast<float>(floorToHundredths(ticks / clockTicksPerSecond));
  // A float may round a reading just below midnight up to 86400 itself.
  return reading >= static_cast<float>(secondsPerDay) ? 0.0f : reading;
}

}  // namespace vex
