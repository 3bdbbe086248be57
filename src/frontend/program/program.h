// The vexshard program: reads the command line, plays one game in a window or headless, and
// turns every way of ending into an exit status.
#pragma once

#include "frontend/program/best_runs_port.h"

namespace vex {

// 0: the game ended (or the window was closed); 1: no display, a stop on "Illegal function
// call" or an output that could not be written; 2: a bad command line or demo. Without best
// runs (null), none are kept, listed or watched.
int runProgram(int argc, const char* const* argv, BestRunsPort* best = nullptr);

}  // namespace vex
