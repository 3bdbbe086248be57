// The best runs kept in a folder: each one's demo a file of its own, and their index beside
// them, updated under a lock so games that end at once all enter. The index is rebuilt from the
// demos, each replayed, when it is missing or unreadable.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "best/ranking.h"
#include "frontend/program/best_runs_port.h"
#include "frontend/screenshots.h"

namespace vex {

// $XDG_DATA_HOME/vexshard/best, else ~/.local/share/vexshard/best; empty when neither variable
// is set.
std::filesystem::path bestRunsFolder(const Environment& environment);

// A kept run as --best lists it: rank, score, level, frames and playing time, date.
std::string listingLine(int rank, const BestRun& run);

class FolderBestRuns : public BestRunsPort {
 public:
  // An empty folder keeps nothing, and says why.
  explicit FolderBestRuns(std::filesystem::path folder,
                          std::function<std::time_t()> now = [] { return std::time(nullptr); });

  std::string keep(const Demo& demo, int score, int level, Reporter& reporter) override;
  void list(std::ostream& out, Reporter& reporter) override;
  Parsed<std::string> demoPath(int rank, Reporter& reporter) override;

 private:
  std::filesystem::path folder_;
  std::function<std::time_t()> now_;
};

}  // namespace vex
