#include "best/run_proof.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/whole_file.h"

namespace vex {

void PrintTo(const ProvenRun& run, std::ostream* out) {
  *out << "score " << run.score << ", level " << run.level << ", " << run.frames << " frames";
}

namespace {

std::string demoText(const std::string& name) {
  return readWholeFile(std::string(VEX_TEST_DATA_DIR) + "/demos/" + name).value();
}

// The farewells of `vexshard --headless --replay` for the same demos, and the frames of their
// traces.
TEST(RunProof, GivesTheFarewellOfTheHeadlessReplay) {
  struct Case {
    std::string demo;
    ProvenRun expected;
  };
  const Case cases[] = {
      {demoText("short.demo"), {100, 1, 80}},        // ended with Esc
      {demoText("spin.demo"), {127100, 46, 21579}},  // played to its last life, no end line
      {"vexshard-demo 1\nclock 1\n1 48\nend 600\n", {0, 1, 600}},  // its end line stops it
      {"vexshard-demo 1\nclock 1\nend 0\n", {0, 1, 0}},            // ended during the title
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.demo.substr(0, 60));
    EXPECT_EQ(proveRun(c.demo), c.expected);
    EXPECT_EQ(checkRun(c.demo).asOptional(), c.expected);
  }
}

TEST(RunProof, AnEditedDemoProvesItsOwnRunNotTheClaimedOne) {
  std::string demo = demoText("short.demo");
  // Without the second shot's press the rock it hit stays.
  const std::size_t shot = demo.find("70 39\n");
  ASSERT_NE(shot, std::string::npos);
  demo.erase(shot, 6);
  const std::optional<ProvenRun> proven = proveRun(demo);
  ASSERT_TRUE(proven);
  EXPECT_NE(proven->score, 100);
}

TEST(RunProof, RefusesTextThatIsNoDemoWithTheReadersLine) {
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {demoText("malformed.demo"), "demo:3: frame \"not\""},
      {"", "demo:"},
      {"hello\n", "demo:1:"},
      {"vexshard-demo 1\nclock 1\n5 4b\n2 4b\n", "demo:4:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed<ProvenRun> checked = checkRun(c.text);
    EXPECT_FALSE(checked);
    EXPECT_NE(checked.problem().find(c.problem), std::string::npos) << checked.problem();
    EXPECT_FALSE(proveRun(c.text));
  }
}

TEST(RunProof, IsTheSameEveryTimeAndSaysNothing) {
  const std::string demo = demoText("short.demo");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const std::optional<ProvenRun> first = proveRun(demo);
  const std::optional<ProvenRun> second = proveRun(demo);
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, second);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace vex
