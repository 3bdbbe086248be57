/*
 * Pins the order of best runs and what a list limited to ten does with a new run. One test
 * compares pairs through ranksBefore, the next enters a run into a list that is already sorted,
 * and the last hands rankRuns an unsorted list. Both list functions change the vector they are
 * given and hand back what no longer fits, so the tests check the vector and the result together.
 */
#include "best/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vex {
namespace {

BestRun run(int score, int frames, std::string date, std::string demo = "a.demo") {
  return {score, 1, frames, std::move(date), std::move(demo)};
}

std::vector<int> scores(const std::vector<BestRun>& runs) {
  std::vector<int> out;
  for (const BestRun& r : runs) out.push_back(r.score);
  return out;
}

TEST(Ranking, OrdersByScoreThenFewerFramesThenTheEarlierRun) {
  struct Case {
    const char* why;
    BestRun higher;
    BestRun lower;
  };
  const Case cases[] = {
      {"the higher score", run(500, 9000, "2027-01-02T10:00:00"), run(400, 10, "2026-01-01T00:00:00")},
      {"a tie: fewer frames", run(500, 100, "2027-01-02T10:00:00"), run(500, 101, "2026-01-01T00:00:00")},
      {"a tie in frames too: the earlier", run(500, 100, "2027-01-02T09:59:59"), run(500, 100, "2027-01-02T10:00:00")},
      {"in one second: the earlier name", run(500, 100, "2027-01-02T10:00:00", "20270102-100000-01.demo"),
       run(500, 100, "2027-01-02T10:00:00", "20270102-100000-02.demo")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_TRUE(ranksBefore(c.higher, c.lower));
    // Asked the other way round the answer must be no: sorting needs a strict order.
    EXPECT_FALSE(ranksBefore(c.lower, c.higher));
  }
}

TEST(Ranking, EntersARunAtItsRankAndKeepsTheBestTen) {
  struct Case {
    const char* why;
    int keptBefore;  // runs scoring 1000, 900, ... down
    int score;
    std::optional<int> rank;
    // No run here scores below zero, so -1 cannot be mistaken for a dropped score.
    int droppedScore;  // -1: none dropped
  };
  const Case cases[] = {
      {"the first run", 0, 50, 1, -1},
      {"below the others, room left", 3, 50, 4, -1},
      {"between, room left", 3, 950, 2, -1},
      {"top of a full list", 10, 2000, 1, 100},
      {"between in a full list", 10, 850, 3, 100},
      {"below a full list", 10, 50, std::nullopt, -1},
      {"equal to the last of a full list: later, so out", 10, 100, std::nullopt, -1},
      {"equal to one kept: after it", 3, 900, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<BestRun> runs;
    // Ten kept runs score 1000 down to 100, so a new 850 goes after 1000 and 900, at rank 3, and
    // pushes out the 100.
    for (int i = 0; i < c.keptBefore; ++i) runs.push_back(run(1000 - 100 * i, 600, "2027-01-01T00:00:00"));
    const Entry entry = enterRun(runs, run(c.score, 600, "2027-01-02T00:00:00", "new.demo"));
    EXPECT_EQ(entry.rank, c.rank);
    EXPECT_LE(runs.size(), keptRunCount);
    if (c.droppedScore < 0) {
      EXPECT_TRUE(entry.dropped.empty());
    } else {
      ASSERT_EQ(entry.dropped.size(), 1u);
      EXPECT_EQ(entry.dropped[0].score, c.droppedScore);
    }
    if (c.rank) {
      // Ranks count from 1, the vector's places from 0.
      EXPECT_EQ(runs[static_cast<std::size_t>(*c.rank) - 1].demoFile, "new.demo");
    }
    EXPECT_TRUE(std::ranges::is_sorted(runs, ranksBefore));
  }
}

TEST(Ranking, RankRunsSortsAndGivesBackWhatFallsOutside) {
  std::vector<BestRun> runs;
  // Twelve scores, two over the limit: 10 and 5 come back, the better one first.
  for (int score : {5, 70, 30, 110, 90, 10, 60, 20, 100, 40, 80, 50}) {
    runs.push_back(run(score, 600, "2027-01-01T00:00:00"));
  }
  const std::vector<BestRun> rest = rankRuns(runs);
  EXPECT_EQ(scores(runs), (std::vector<int>{110, 100, 90, 80, 70, 60, 50, 40, 30, 20}));
  EXPECT_EQ(scores(rest), (std::vector<int>{10, 5}));
}

}  // namespace
}  // namespace vex
