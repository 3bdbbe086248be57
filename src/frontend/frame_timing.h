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

// Writes records to a file ("-": standard output), one line each, as they come.
class TimingWriter {
 public:
  // Throws OutputError naming the path when it cannot be created.
  explicit TimingWriter(const std::string& path) : out_(path) {}
  void write(const FrameTiming& timing);
  // Puts the finished file in place; throws OutputError when any of it could not be written.
  void finish() { out_.commit(); }

 private:
  OutputFile out_;
};

}  // namespace vex
