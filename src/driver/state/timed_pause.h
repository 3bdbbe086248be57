// Holding the program for whole seconds by the clock of seconds since midnight, across midnight.
#pragma once

#include "driver/state/game.h"
#include "platform/services.h"

namespace vex {

// The clock reading at which the pause may end: reading + seconds as a single, moved into the
// next day when it lies at or past 86400.
float pauseTarget(float reading, float seconds);

// One check of the wait: the first reading is at or past the target and the second lies less
// than a second past it.
bool pauseWindowHolds(float firstReading, float secondReading, float target);

// The bound that ends a wait whose window no reading can hit (a target after the day's last
// reading, a wait held up for over a second, a clock set back or forward): a second past the
// pause's length on the monotonic clock.
bool pauseOverdue(double monotonicElapsed, float seconds);

void pauseSeconds(ClockService& clock, float seconds);
void pauseSeconds(Game& game, float seconds);

}  // namespace vex
