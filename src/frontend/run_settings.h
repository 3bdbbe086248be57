// What a run is asked to do besides play, as each frontend fills it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/demo.h"
#include "frontend/options.h"

namespace vex {

// The screenshots and text dumps asked for, and the screenshots' size.
struct CaptureSettings {
  std::vector<CaptureRequest> screenshots;
  std::vector<CaptureRequest> textDumps;
  std::optional<int> screenshotScale;  // N x 320x240
};

struct RunSettings {
  std::optional<Demo> replay;
  std::optional<int> frameLimit;
  std::optional<std::string> tracePath;
  std::optional<std::string> timingPath;
  std::optional<std::string> recordPath;
  CaptureSettings captures;
  // The run's demo is kept without a demo file: for a page's download, or for a video rendered
  // again from it. Only a run that keeps it records its bytes (a long replay's would grow without
  // end).
  bool keepsDemo = false;

  bool recording() const { return recordPath || keepsDemo; }
};

// The command line's run, its demo kept only for --record.
RunSettings runSettings(const Options& options);

}  // namespace vex
