// A render's progress on standard error: frames done of the expected length, the time taken and
// an estimate of the rest, rewritten in place; only when standard error is a terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace vex {

// The line for frames done of total (when known) after elapsed seconds.
std::string progressText(long done, std::optional<long> total, double elapsedSeconds);

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressLine(std::optional<long> totalFrames);
  ~ProgressLine();  // clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Rewritten a few times a second at most.
  void update(long framesDone);

 private:
  bool shown_;
  std::optional<long> totalFrames_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastShown_{};
  std::size_t lastLength_ = 0;
};

}  // namespace vex
