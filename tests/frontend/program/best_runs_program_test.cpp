// The program reaches the best runs only through the port its main hands in: --best lists them,
// --replay best:N finds its demo there before anything runs, and a headless run never asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/program/program.h"

namespace vex {
namespace {

// Notes what the program asked for, and answers as a folder of best runs would.
class NotedBestRuns : public BestRunsPort {
 public:
  std::string keep(const Demo&, int, int, Reporter&) override {
    asked.push_back("keep");
    return {};
  }
  void list(std::ostream& out, Reporter& reporter) override {
    asked.push_back("list");
    out << " 1. a run\n";
    reporter.say("a warning");
  }
  Parsed<std::string> demoPath(int rank, Reporter&) override {
    asked.push_back("demoPath " + std::to_string(rank));
    if (rank == 1) return std::string(VEX_TEST_DATA_DIR "/demos/malformed.demo");
    return refused("no best run #" + std::to_string(rank) + ": 1 kept in here");
  }
  std::vector<std::string> asked;
};

struct Ran {
  int status;
  std::string out;
  std::string err;
};

Ran run(std::vector<const char*> args, BestRunsPort* best) {
  args.insert(args.begin(), "vexshard");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = runProgram(static_cast<int>(args.size()), args.data(), best);
  std::string out = testing::internal::GetCapturedStdout();
  return {status, std::move(out), testing::internal::GetCapturedStderr()};
}

TEST(BestRunsProgram, BestListsThroughThePortWithStatus0) {
  NotedBestRuns best;
  const Ran listed = run({"--best"}, &best);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, " 1. a run\n");
  EXPECT_EQ(listed.err, "vexshard: a warning\n");
  EXPECT_EQ(best.asked, std::vector<std::string>{"list"});
  const Ran none = run({"--best"}, nullptr);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.err, "vexshard: this program keeps no best runs\n");
}

TEST(BestRunsProgram, AKeptRunToWatchIsFoundBeforeAnythingRuns) {
  struct Case {
    std::vector<const char*> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--replay", "best:2"}, "vexshard: --replay: no best run #2: 1 kept in here\n"},
      // The kept demo is read as any other, with the same verdicts.
      {{"--replay", "best:1"}, "malformed.demo:3: frame \"not\""},
  };
  for (const Case& c : cases) {
    NotedBestRuns best;
    const Ran ran = run(c.args, &best);
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    EXPECT_EQ(best.asked.size(), 1u);
  }
}

TEST(BestRunsProgram, AHeadlessRunNeverAsks) {
  NotedBestRuns best;
  const Ran played = run({"--headless", "--frames", "5"}, &best);
  EXPECT_EQ(played.status, 0);
  const Ran replayed =
      run({"--headless", "--replay", VEX_TEST_DATA_DIR "/demos/short.demo"}, &best);
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.out, "You ended at level 1 with a score of 100\n");
  EXPECT_EQ(best.asked, std::vector<std::string>{});
}

}  // namespace
}  // namespace vex
