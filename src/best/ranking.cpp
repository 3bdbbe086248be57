/*
 * Keeps a list of runs best first and no longer than keptRunCount, with ranksBefore as the one
 * order throughout. rankRuns accepts a list in any order and sorts it; enterRun finds one run's
 * place by binary search, so its list must already be sorted.
 */
#include "best/ranking.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace vex {
namespace {

// After the score: fewer frames first, then the earlier date, then the earlier name.
auto rankKey(const BestRun& run) {
  return std::tie(run.frames, run.date, run.demoFile);
}

}  // namespace

bool ranksBefore(const BestRun& a, const BestRun& b) {
  if (a.score != b.score) return a.score > b.score;
  return rankKey(a) < rankKey(b);
}

std::vector<BestRun> rankRuns(std::vector<BestRun>& runs) {
  std::sort(runs.begin(), runs.end(), ranksBefore);  // the browser's library has no ranges
  std::vector<BestRun> rest;
  if (runs.size() > keptRunCount) {
    const auto cut = runs.begin() + static_cast<std::ptrdiff_t>(keptRunCount);
    rest.assign(std::make_move_iterator(cut), std::make_move_iterator(runs.end()));
    runs.erase(cut, runs.end());
  }
  return rest;
}

Entry enterRun(std::vector<BestRun>& runs, BestRun run) {
  const auto place = std::upper_bound(runs.begin(), runs.end(), run, ranksBefore);
  const auto rank = static_cast<std::size_t>(place - runs.begin());
  Entry entry;
  // With ten kept runs ranking ahead, rank is 10: the run is turned away with no rank, and the
  // list stays as it was.
  if (rank >= keptRunCount) return entry;
  runs.insert(place, std::move(run));
  entry.rank = static_cast<int>(rank) + 1;
  // A full list is now 11 long and gives up its last run.
  while (runs.size() > keptRunCount) {
    entry.dropped.push_back(std::move(runs.back()));
    runs.pop_back();
  }
  return entry;
}

}  // namespace vex
