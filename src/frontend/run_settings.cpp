/*
 * Copies the command line's options into a run's settings; keepsDemo stays false, so only a record
 * path turns recording on.
 */
#include "frontend/run_settings.h"

namespace vex {

RunSettings runSettings(const Options& options) {
  RunSettings settings;
  settings.replay = options.replay;
  settings.frameLimit = options.frameLimit;
  settings.tracePath = options.tracePath;
  settings.timingPath = options.timingPath;
  settings.recordPath = options.recordPath;
  settings.captures = {options.screenshots, options.textDumps, options.screenshotScale};
  return settings;
}

}  // namespace vex
