// How a time of day becomes the clock reading the game sees: whole clock ticks, then hundredths.
#pragma once

#include "platform/services.h"

namespace vex {

inline constexpr double clockTicksPerSecond = 18.2065;

// Seconds since midnight down to the last clock tick, then down to the hundredth; wraps to 0 at
// midnight. Any finite value is folded into one day first.
float clockReadingFromTimeOfDay(double secondsOfDay);

// Down to the hundredth (with a hair of slack for values like 43200.29 that a double holds just
// below their decimal), folded into one day.
double floorToHundredths(double secondsOfDay);

}  // namespace vex
