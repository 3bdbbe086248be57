/*
 * Checks the text form of the index of best runs, written by formatIndex and read by parseIndex.
 * Runs must come back equal after the round trip, one test fixes the exact lines of a table, and
 * the others give parseIndex text that it must refuse with a problem or accept despite extra keys.
 * A BestRun holds no rank: the rank is written from the run's place in the list, and reading
 * checks it against that place.
 */
#include "best/store/best_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vex {
namespace {

BestRun run(int score, std::string demo) {
  return {score, 3, 4000, "2027-01-02T05:12:33", std::move(demo)};
}

TEST(BestIndex, WhatIsWrittenReadsBackTheSame) {
  std::vector<BestRun> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(run(1000 - i, "2027010" + std::to_string(i) + ".demo"));
  // The edges of what an index can hold: no run, a run with a score of 0, and a full list.
  const std::vector<std::vector<BestRun>> lists{{}, {run(0, "x.demo")}, ten};
  for (const std::vector<BestRun>& runs : lists) {
    SCOPED_TRACE(runs.size());
    const Parsed<std::vector<BestRun>> read = parseIndex(formatIndex(runs));
    ASSERT_TRUE(read) << read.problem();
    EXPECT_EQ(*read, runs);
  }
}

TEST(BestIndex, HoldsOneTableARunWithItsRankAndALocalDate) {
  const std::string text = formatIndex({run(1200, "20270102-051233-01.demo")});
  EXPECT_NE(text.find("[[run]]\nrank = 1\nscore = 1200\nlevel = 3\nframes = 4000\n"
                      "date = 2027-01-02T05:12:33\ndemo = \"20270102-051233-01.demo\"\n"),
            std::string::npos)
      << text;
}

TEST(BestIndex, RefusesWhatIsNoIndexSayingWhere) {
  const std::string good =
      "[[run]]\nrank = 1\nscore = 10\nlevel = 1\nframes = 80\ndate = 2027-01-02T05:12:33\n"
      "demo = \"a.demo\"\n";
  // Replaces the first place where from stands in the good text. It must occur there, as the
  // position found goes straight to replace, which throws when it lies past the end.
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"[[run]\n", "line 1: "},
      {with("score = 10\n", ""), "line 1: score: expected a whole number from 0"},
      {with("score = 10", "score = -1"), "score: expected a whole number"},
      {with("score = 10", "score = \"10\""), "score: expected a whole number"},
      {with("level = 1", "level = 1.5"), "level: expected a whole number"},
      {with("frames = 80", "frames = 99999999999"), "frames: expected a whole number"},
      {with("rank = 1", "rank = 2"), "rank: expected 1"},
      {good + with("rank = 1", "rank = 3"), "line 8: rank: expected 2"},
      {with("2027-01-02T05:12:33", "\"2027-01-02T05:12:33\""), "date: expected a local date"},
      {with("2027-01-02T05:12:33", "2027-01-02T05:12:33Z"), "date: expected a local date"},
      {with("2027-01-02T05:12:33", "2027-01-02"), "date: expected a local date"},
      {with("\"a.demo\"", "\"../a.demo\""), "demo: expected the name of a .demo file"},
      {with("\"a.demo\"", "\"sub/a.demo\""), "demo: expected the name"},
      {with("\"a.demo\"", "\".demo\""), "demo: expected the name"},
      {with("\"a.demo\"", "\"a.toml\""), "demo: expected the name"},
      {"run = 3\n", "run: expected [[run]] tables"},
      {"run = [1, 2]\n", "run: expected [[run]] tables"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed<std::vector<BestRun>> read = parseIndex(c.text);
    ASSERT_FALSE(read);
    EXPECT_NE(read.problem().find(c.problem), std::string::npos) << read.problem();
  }
}

TEST(BestIndex, RefusesMoreThanTheBestTen) {
  std::vector<BestRun> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back(run(100 - i, "r" + std::to_string(i) + ".demo"));
  // formatIndex writes all eleven; the limit is kept on reading.
  const Parsed<std::vector<BestRun>> read = parseIndex(formatIndex(eleven));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.problem(), "more than 10 runs");
}

TEST(BestIndex, AnIndexWithNoRunsIsEmptyAndUnknownKeysAreLeftAlone) {
  // An empty list is a success and differs from the empty optional that a refusal would give.
  EXPECT_EQ(parseIndex("# nothing kept yet\n").asOptional(), std::vector<BestRun>{});
  const Parsed<std::vector<BestRun>> read = parseIndex(
      "note = \"mine\"\n[[run]]\nrank = 1\nscore = 10\nlevel = 1\nframes = 80\n"
      "date = 2027-01-02T05:12:33\ndemo = \"a.demo\"\nplayer = \"me\"\n");
  ASSERT_TRUE(read) << read.problem();
  EXPECT_EQ(read->size(), 1u);
}

}  // namespace
}  // namespace vex
