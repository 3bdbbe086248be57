// Where play ends before the game ends it: a frame limit, a replay's last frame, or a request.
#pragma once

#include <optional>

namespace vex {

class FrameLimit {
 public:
  FrameLimit(std::optional<int> frames, std::optional<int> demoEnd)
      : frames_(frames), demoEnd_(demoEnd) {}

  // Play ends before the next frame.
  void endPlay() { endAsked_ = true; }
  bool reached(int framesRun) const {
    return endAsked_ || (demoEnd_ && framesRun >= *demoEnd_) || (frames_ && framesRun >= *frames_);
  }

 private:
  std::optional<int> frames_;
  std::optional<int> demoEnd_;
  bool endAsked_ = false;
};

}  // namespace vex
