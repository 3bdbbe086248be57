/*
 * Shows progress on one terminal line by returning to its start and writing over it. update takes
 * its text from progressText and remembers the width written, which the destructor uses to blank
 * the line.
 */
#include "frontend/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vex {
namespace {

constexpr std::chrono::milliseconds refreshInterval{250};

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", value);
  return text;
}

}  // namespace

std::string progressText(long done, std::optional<long> total, double elapsedSeconds) {
  std::string text = "vexshard: video: frame " + std::to_string(done);
  if (total && *total > 0) text += " of " + std::to_string(*total);
  text += ", " + seconds(elapsedSeconds);
  // Assumes the rest runs at the average pace so far: 30 of 120 frames in 10 s leave 10 * 90 / 30
  // = 30.0 s. No frames done would divide by zero, and more than the total would give a negative
  // time.
  if (total && *total > 0 && done > 0 && done <= *total) {
    const double left =
        elapsedSeconds * static_cast<double>(*total - done) / static_cast<double>(done);
    text += ", about " + seconds(left) + " left";
  }
  return text;
}

ProgressLine::ProgressLine(std::optional<long> totalFrames)
    : shown_(isatty(STDERR_FILENO) != 0), totalFrames_(totalFrames) {}

ProgressLine::~ProgressLine() {
  if (shown_ && lastLength_ > 0) std::fprintf(stderr, "\r%*s\r", static_cast<int>(lastLength_), "");
}

void ProgressLine::update(long framesDone) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now - lastShown_ < refreshInterval) return;
  lastShown_ = now;
  const std::string text =
      progressText(framesDone, totalFrames_, std::chrono::duration<double>(now - start_).count());
  // Padded so a shorter line covers the longer one before it.
  const std::size_t width = std::max(text.size(), lastLength_);
  std::fprintf(stderr, "\r%-*s", static_cast<int>(width), text.c_str());
  std::fflush(stderr);
  lastLength_ = width;
}

}  // namespace vex
