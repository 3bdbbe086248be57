/*
 * Drives GameRun without a window or real time: a Rig supplies a virtual clock, a virtual speaker
 * and a reporter that keeps its lines. A RunEnd, made by hand or returned by play, goes into
 * finish, which tries the added outputs, reports a stop and gives the exit status or raises a
 * failure again. The outputs write their names into one shared log, which shows that they were
 * tried and in what order.
 */
#include "frontend/game_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/virtual_clock.h"

namespace vex {
namespace {

class ListReporter : public Reporter {
 public:
  void say(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// An output that notes when it is finished and says whether it was written.
class NotedOutput : public RunOutput {
 public:
  NotedOutput(std::string name, bool written, std::vector<std::string>& log)
      : name_(std::move(name)), written_(written), log_(log) {}
  bool finish() override {
    log_.push_back(name_);
    return written_;
  }

 private:
  std::string name_;
  bool written_;
  // A reference to the test's own vector, shared by its outputs, so the vector must outlive them.
  std::vector<std::string>& log_;
};

// A run on virtual time and a quiet speaker.
struct Rig {
  explicit Rig(RunSettings settings = {})
      : run(std::move(settings), clock, sound->speaker(), reporter) {}
  VirtualClock clock{0.0};
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, nullptr);
  ListReporter reporter;
  // Declared last because it is built from the three members above; members are built in this
  // order and destroyed in reverse.
  GameRun run;
};

RunEnd stopped() {
  RunEnd end;
  // The position counts from 0 and the report from 1, so 2 is printed as "character 3".
  end.stop = IllegalFunctionCall("drawMacro", "S 0", 2);
  return end;
}

TEST(GameRun, FinishGivesTheStatusAfterEveryOutputIsTried) {
  struct Case {
    const char* name;
    RunEnd end;
    bool secondWritten;
    int status;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"farewell", RunEnd{true, {}, {}}, true, exitSuccess, {}},
      {"an output missing", RunEnd{true, {}, {}}, false, exitFailure, {}},
      {"a stop", stopped(), true, exitFailure,
       {"Illegal function call in drawMacro: \"S 0\" at character 3"}},
  };
  for (const Case& c : cases) {
    Rig rig;
    std::vector<std::string> log;
    NotedOutput first("first", true, log);
    NotedOutput second("second", c.secondWritten, log);
    NotedOutput third("third", true, log);
    for (NotedOutput* output : {&first, &second, &third}) rig.run.addOutput(*output);
    EXPECT_EQ(rig.run.finish(c.end), c.status) << c.name;
    // Holds for the second case too: an output that was not written must not keep the third from
    // being tried.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"})) << c.name;
    EXPECT_EQ(rig.reporter.lines, c.lines) << c.name;
  }
}

TEST(GameRun, AFailureIsRaisedAgainOnceTheOutputsAreWritten) {
  Rig rig;
  std::vector<std::string> log;
  NotedOutput output("sound file", true, log);
  rig.run.addOutput(output);
  RunEnd end;
  end.failure = std::make_exception_ptr(std::runtime_error("out of memory"));
  // The exception must reach the caller, but only after the output was finished, which the log
  // shows next.
  EXPECT_THROW(rig.run.finish(end), std::runtime_error);
  EXPECT_EQ(log, std::vector<std::string>{"sound file"});
}

TEST(GameRun, AReplayPlaysToItsLimitSeededByTheDemosClockAndKeepsItsDemo) {
  RunSettings settings;
  settings.replay = parseDemo("vexshard-demo 1\nclock 99.5\n1 39\n", "r.demo");
  settings.frameLimit = 3;
  settings.keepsDemo = true;
  Rig rig(std::move(settings));
  // The clock moves only here, by a sixtieth of a second per frame.
  rig.run.host.setBetweenFrames([&] { rig.clock.advance(1.0 / 60); });
  const RunEnd end = rig.run.play(*rig.sound);
  EXPECT_TRUE(end.farewellShown);
  EXPECT_EQ(rig.run.host.framesRun(), 3);
  // The clock line holds the demo's 99.5 although the rig's clock began at 0. The input had no end
  // line; "end 3" comes from the limit of three frames.
  EXPECT_EQ(formatDemo(rig.run.host.recordedDemo()), "vexshard-demo 1\nclock 99.5\n1 39\nend 3\n");
  EXPECT_EQ(rig.run.finish(end), exitSuccess);
}

}  // namespace
}  // namespace vex
