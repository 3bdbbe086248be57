/*
 * Builds a text from a pattern by putting a frame number in place of its single %d, and refuses
 * other uses of %.
 */
#include "frontend/frame_pattern.h"

#include "platform/quoted_text.h"

namespace vex {
namespace {

std::string padded(int frame, std::size_t width, char fill) {
  std::string digits = std::to_string(frame);
  // Width is a minimum: at width 3, frame 7 gives 007 and frame 1234 stays whole.
  if (digits.size() < width) digits.insert(0, width - digits.size(), fill);
  return digits;
}

}  // namespace

Parsed<std::string> fillFramePattern(const std::string& pattern, int frame) {
  std::string filled;
  int numbers = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      filled += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      filled += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // "%04d" with frame 12 gives 0012. One width digit is read, so "%10d" is refused at its 0.
    const char fill = j < pattern.size() && pattern[j] == '0' ? '0' : ' ';
    if (fill == '0') ++j;
    std::size_t width = 0;
    if (j < pattern.size() && pattern[j] >= '1' && pattern[j] <= '9') {
      width = static_cast<std::size_t>(pattern[j] - '0');
      ++j;
    }
    if (j >= pattern.size() || pattern[j] != 'd') {
      return refused(quotedText(pattern) + ": only %d, %0Nd (N up to 9) and %% may follow a %");
    }
    filled += padded(frame, width, fill);
    ++numbers;
    // Rests on the d, which the loop's own step then passes.
    i = j;
  }
  if (numbers != 1) {
    return refused(quotedText(pattern) + " needs exactly one %d for the frame number");
  }
  return filled;
}

}  // namespace vex
