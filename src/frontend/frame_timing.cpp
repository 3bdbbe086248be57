/*
 * Turns one frame's read and shown times into a line of JSON and hands it to an output file. Times
 * stay whole microseconds until secondsText sets the decimal point.
 */
#include "frontend/frame_timing.h"

#include <chrono>

namespace vex {

std::int64_t epochMicroseconds() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
}

// Whole arithmetic, so no microsecond is lost to a double's rounding at today's epoch seconds.
std::string secondsText(std::int64_t micros) {
  constexpr std::int64_t perSecond = 1'000'000;
  const std::string sign = micros < 0 ? "-" : "";
  // Negating after the cast to unsigned keeps the lowest int64 value defined; negated as signed it
  // would overflow.
  const std::uint64_t magnitude =
      micros < 0 ? 0 - static_cast<std::uint64_t>(micros) : static_cast<std::uint64_t>(micros);
  std::string fraction = std::to_string(magnitude % perSecond);
  // The remainder has lost its leading zeros: 1798848000000250 leaves 250, which needs three of
  // them to read .000250.
  fraction.insert(0, 6 - fraction.size(), '0');
  return sign + std::to_string(magnitude / perSecond) + "." + fraction;
}

std::string timingLine(const FrameTiming& timing) {
  return R"({"frame":)" + std::to_string(timing.frame) + R"(,"scanCode":)" +
         std::to_string(timing.scanCode) + R"(,"read":)" + secondsText(timing.readMicros) +
         R"(,"shown":)" + (timing.shownMicros ? secondsText(*timing.shownMicros) : "null") + "}";
}

void writeTimingLine(OutputFile& out, const FrameTiming& timing) {
  out.write(timingLine(timing) + "\n");
  out.endRecord();
}

}  // namespace vex
