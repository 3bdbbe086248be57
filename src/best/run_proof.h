// A run's proof: its demo replayed in-process, on the virtual clock, with nothing presented,
// heard or written, to the farewell it reaches. The game is deterministic, so a demo that
// replays to a score proves it, and anyone can check it again.
#pragma once

#include <optional>
#include <string_view>

#include "platform/parsed.h"

namespace vex {

struct ProvenRun {
  int score = 0;
  int level = 0;
  int frames = 0;  // frames of play
  bool operator==(const ProvenRun&) const = default;
};

// A demo with no end line plays until the game ends; one still playing after a day of play
// proves nothing, rather than holding its caller for ever.
inline constexpr int maxProvenFrames = 24 * 60 * 60 * 60;

// The farewell's score and level and the frames played; nullopt when the text is no demo or
// its replay never reaches the farewell (an "Illegal function call", or no end in a day).
std::optional<ProvenRun> proveRun(std::string_view demoText);

// The same, with the one line saying why a demo proves nothing.
Parsed<ProvenRun> checkRun(std::string_view demoText);

}  // namespace vex
