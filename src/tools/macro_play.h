// Plays music macro strings and tones on a virtual clock, for trying them outside the game:
// a timeline of the queue entries as they sound and the speaker signal as a WAV.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

struct PlayOptions {
  std::string wavPath;  // empty: no WAV
  bool timeline = false;
  std::vector<std::string> items;  // macro strings, or tone:FREQ:TICKS
};

struct ToneRequest {
  int frequencyHz;
  float durationTicks;
};

// "tone:FREQ:TICKS" as a tone call; none when the item is a macro string. Throws
// std::invalid_argument when it starts with "tone:" but its numbers do not read.
std::optional<ToneRequest> parseToneItem(std::string_view item);

// One timeline line: START DURATION FREQ, seconds with 6 decimals, whole hertz (0 for silence).
std::string timelineLine(double startSeconds, double durationSeconds, int frequencyHz);

// Plays the items in order with one music state, then until the last entry has sounded.
// Returns exitSuccess, exitFailure after an illegal function call (reported on err) or
// exitUsage for a malformed item.
int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vex
