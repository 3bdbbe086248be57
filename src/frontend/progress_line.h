// A render's progress on standard error: frames done of the expected length, the time taken and
// an estimate of the rest, rewritten in place; only when standard error is a terminal.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace vex {

// The line for frames done of total (when known) after elapsed seconds; the time left is at
// framesPerSecond, when it has been measured, and once all are done the video is finishing.
std::string progressText(long done, std::optional<long> total, double elapsedSeconds,
                         std::optional<double> framesPerSecond);

// The frames a run is expected to play: up to its frame limit or its demo's "end" line,
// whichever comes first; nullopt when neither bounds it.
std::optional<long> progressTotal(std::optional<int> frameLimit, std::optional<int> endFrame);

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressLine(std::optional<long> totalFrames);
  ~ProgressLine();  // clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Rewritten a few times a second at most.
  void update(long framesDone);
  // Wiped, so that other lines can be written; the next update writes it again.
  void clear();

 private:
  bool shown_;
  struct Sample {
    Clock::time_point when;
    long done;
  };
  std::optional<double> recentRate(Clock::time_point now, long done);

  std::optional<long> totalFrames_;
  Clock::time_point start_ = Clock::now();
  std::deque<Sample> recent_;  // the last few seconds' readings, for the rate
  Clock::time_point lastShown_{};
  std::size_t lastLength_ = 0;
};

}  // namespace vex
