// The screenshots and text dumps of a run, each taken when its moment comes.
#pragma once

#include <string>
#include <vector>

#include "frontend/reporter.h"
#include "frontend/run_settings.h"
#include "platform/display/display.h"

namespace vex {

class CaptureSchedule {
 public:
  CaptureSchedule(const CaptureSettings& settings, const Display& display, Reporter& reporter);

  // The visible page written by every capture due at this moment (frame: after its page copy).
  void capture(CaptureRequest::When when, int frame);
  // One line for each capture whose moment never came (a frame after the last, or a title or
  // farewell the program ended before).
  std::vector<std::string> missed(int framesRun) const;
  // Every capture taken so far was written.
  bool written() const { return written_; }

 private:
  const CaptureSettings& settings_;
  const Display& display_;
  Reporter& reporter_;
  std::vector<bool> screenshotsTaken_;
  std::vector<bool> textDumpsTaken_;
  bool written_ = true;
};

}  // namespace vex
