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

// Every output the options ask for, in command-line order of kind.
std::vector<NamedOutput> outputPaths(const Options& options);

// A bad command line (exit status 2): a path that is probably a missing value (it begins with
// "-"), two outputs naming one file, or an output naming the --replay demo. Empty when none.
std::string outputPathsConflict(const Options& options);

// An output whose folder is missing or not writable (exit status 1). Empty when none.
std::string outputsProblem(const Options& options);

}  // namespace vex
