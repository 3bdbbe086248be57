// An end-of-run signal (SIGINT, SIGTERM, SIGHUP) noted where the run's hooks can check it.
#pragma once

namespace vex {

// Thrown from a hook to end the program at once (the window closed, a signal).
struct EndRequested {};

void installInterruptHandler();
bool interruptRequested();
int endSignal();  // the signal's number, 0 for none

}  // namespace vex
