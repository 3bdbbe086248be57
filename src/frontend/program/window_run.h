// A run in a window: real time, the player's keys and gamepads, the play control's commands,
// and the farewell held until a key.
#pragma once

#include <optional>

#include "frontend/demo.h"
#include "frontend/options.h"
#include "frontend/program/best_runs_port.h"
#include "frontend/program/settings.h"
#include "frontend/reporter.h"

namespace vex {

// What a window run leaves for a video made of it afterwards.
struct WindowRun {
  Demo demo;
  int framesRun = 0;
};

// A game played (not a replay) that reaches its farewell is offered to the best runs, unless
// best is null or the settings turn keeping off.
int runInWindow(const Options& options, const FileSettings& settings, BestRunsPort* best,
                std::optional<WindowRun>& run, Reporter& reporter);

}  // namespace vex
