// The files a run will write, checked before anything plays: no two of them the same file, none
// the demo being replayed, none a stray option, and each in a folder that can take it.
#pragma once

#include <string>
#include <vector>

#include "frontend/options.h"

namespace vex {

struct NamedOutput {
  std::string option;  // as the command line spells it, such as "--trace"
  std::string path;
};

// How a range of captures is listed: by its pattern, or by the names of the files it writes.
enum class Ranges { asPatterns, asFiles };

// A range's files are listed up to this many frames from its first (18 minutes of play), and
// no further than --frames: enough for any run's other outputs to be checked against them
// without a name for each of millions of frames.
inline constexpr int maxListedRangeFrames = 1 << 16;

// Every output the options ask for, in command-line order of kind.
std::vector<NamedOutput> outputPaths(const Options& options, Ranges ranges = Ranges::asPatterns);

// A bad command line (exit status 2): a path that is probably a missing value (it begins with
// "-"), two outputs naming one file, or an output naming the --replay demo, a range's outputs
// by the names its pattern makes. Empty when none.
std::string outputPathsConflict(const Options& options);

// An output whose folder is missing or not writable, or that cannot be written (exit status
// 1), a range's by each name its pattern makes. Empty when none.
std::string outputsProblem(const Options& options);

}  // namespace vex
