// The best runs' order: the top ten by score, a tie going to the run of fewer frames, then to
// the earlier run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vex {

struct BestRun {
  int score = 0;
  int level = 0;
  int frames = 0;
  std::string date;      // local, ISO 8601 to the second: "2027-01-02T05:12:33"
  std::string demoFile;  // the demo's name, beside the runs' index
  bool operator==(const BestRun&) const = default;
};

inline constexpr std::size_t keptRunCount = 10;

// Whether a ranks above b; two runs with the same score, frames and date go by their demo's
// name (named by the time they were kept), so the order never depends on the order they were
// read in.
bool ranksBefore(const BestRun& a, const BestRun& b);

struct Entry {
  std::optional<int> rank;       // from 1; none when the run is not among the best
  std::vector<BestRun> dropped;  // what fell out of the best to make room
};

// Puts a run among the best (kept in rank order), keeping the best keptRunCount.
Entry enterRun(std::vector<BestRun>& runs, BestRun run);

// The best, in rank order, trimmed to keptRunCount; the rest come back.
std::vector<BestRun> rankRuns(std::vector<BestRun>& runs);

}  // namespace vex
