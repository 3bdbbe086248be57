// The timing record: for each frame of play, when it read its key code and when its picture
// was shown, one JSON object per line, so an outside tool can set its own clock beside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "output/output_file.h"

namespace vex {

struct FrameTiming {
  int frame = 0;
  std::uint8_t scanCode = 0;
  std::int64_t readMicros = 0;  // on the timing clock: microseconds since the Unix epoch
  std::optional<std::int64_t> shownMicros;  // none for a frame never shown (run unseen)
};

// The real time of day as the timing record keeps it: microseconds since the Unix epoch.
std::int64_t epochMicroseconds();

// Microseconds as seconds with all six decimals: "1798848000.000250".
std::string secondsText(std::int64_t micros);

// A record as one line of JSON (without the newline); an unshown frame's "shown" is null.
std::string timingLine(const FrameTiming& timing);

// Appends a record to the file as one line, passed on at once where the file is written in
// place (standard output, a pipe).
void writeTimingLine(OutputFile& out, const FrameTiming& timing);

}  // namespace vex
