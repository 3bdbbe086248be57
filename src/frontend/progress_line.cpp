#include "frontend/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vex {
namespace {

constexpr std::chrono::milliseconds refreshInterval{250};
// Long enough to smooth the rate, short enough to follow the render's pace as it changes.
constexpr std::chrono::seconds rateWindow{5};

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", value);
  return text;
}

}  // namespace

std::string progressText(long done, std::optional<long> total, double elapsedSeconds,
                         std::optional<double> framesPerSecond) {
  std::string text = "vexshard: video: frame " + std::to_string(done);
  if (total && *total > 0) text += " of " + std::to_string(*total);
  text += ", " + seconds(elapsedSeconds);
  if (total && *total > 0 && done >= *total) {
    text += ", finishing";  // play is over; the last pictures are being encoded
  } else if (total && *total > 0 && framesPerSecond && *framesPerSecond > 0) {
    text += ", about " + seconds(static_cast<double>(*total - done) / *framesPerSecond) + " left";
  }
  return text;
}

std::optional<long> progressTotal(std::optional<int> frameLimit, std::optional<int> endFrame) {
  if (frameLimit && endFrame) return std::min(*frameLimit, *endFrame);
  if (frameLimit) return *frameLimit;
  return endFrame;
}

ProgressLine::ProgressLine(std::optional<long> totalFrames)
    : shown_(isatty(STDERR_FILENO) != 0), totalFrames_(totalFrames) {}

ProgressLine::~ProgressLine() { clear(); }

void ProgressLine::clear() {
  if (shown_ && lastLength_ > 0) std::fprintf(stderr, "\r%*s\r", static_cast<int>(lastLength_), "");
  lastLength_ = 0;
  lastShown_ = {};
}

void ProgressLine::update(long framesDone) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now - lastShown_ < refreshInterval) return;
  lastShown_ = now;
  const std::optional<double> rate = recentRate(now, framesDone);
  const std::string text = progressText(framesDone, totalFrames_,
                                        std::chrono::duration<double>(now - start_).count(), rate);
  // Padded so a shorter line covers the longer one before it.
  const std::size_t width = std::max(text.size(), lastLength_);
  std::fprintf(stderr, "\r%-*s", static_cast<int>(width), text.c_str());
  std::fflush(stderr);
  lastLength_ = width;
}

// Frames a second over the last few seconds' readings (from the start until there are some).
std::optional<double> ProgressLine::recentRate(Clock::time_point now, long done) {
  while (recent_.size() > 1 && now - recent_[1].when >= rateWindow) recent_.pop_front();
  const Sample from = recent_.empty() ? Sample{start_, 0} : recent_.front();
  recent_.push_back({now, done});
  const double seconds = std::chrono::duration<double>(now - from.when).count();
  if (seconds <= 0 || done <= from.done) return std::nullopt;
  return static_cast<double>(done - from.done) / seconds;
}

}  // namespace vex
