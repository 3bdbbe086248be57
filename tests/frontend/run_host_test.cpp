/*
 * Drives a RunHost through whole runs without a window or a real sound device, and checks what it
 * records, replays, traces, captures and times. Rig builds the host over fake services, and its
 * frame method plays the game loop's part: limit test, frame start, keyboard poll, frame end.
 * Bytes sent between those steps belong to the frame whose poll comes next, so the order of send
 * and frame calls in a test is what it tests. Results are read from the demo text, the polled
 * codes or the files written.
 */
#include "frontend/run_host.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vex {
namespace {

// The time of day is fixed at 12.5, which the trace test expects as its clock value.
class FixedClock : public ClockService {
 public:
  float clockSeconds() override { return 12.5f; }
  double monotonicSeconds() override { return 0; }
  void idle() override {}
};

class QuietSound : public SoundService {
 public:
  void playMacro(std::string_view) override {}
  void tone(int, float) override {}
};

// Stands behind SeedingRandom and keeps each seed that reaches it, so a test can tell the game's
// own seed from the demo's.
class CountingRandom : public RandomService {
 public:
  void seedRandom(double seed) override { seeds.push_back(seed); }
  float randomUnit() override { return 0.5f; }
  std::vector<double> seeds;
};

// Options that record the run (the demo is kept, though never written here).
Options recording(Options options = {}) {
  options.recordPath = "never-written.demo";
  return options;
}

// A run's host with quiet services around it, as a run would have.
struct Rig {
  // settings is made from the member options, not from the parameter, which has been moved from by
  // then.
  explicit Rig(Options o) : options(std::move(o)), settings(runSettings(options)) {
    host = std::make_unique<RunHost>(settings, HostServices{display, clock, keyboard, cues, seeding},
                                        reporter);
    state.runState = 1;  // in play
    host->attach(state);
  }

  void send(std::initializer_list<std::uint8_t> bytes) {
    const std::vector<std::uint8_t> v(bytes);
    host->keyBytes(v);
  }

  // One pass of the loop's frame: the limit test, the frame's start, the poll, its end.
  bool frame() {
    // The limit is tested before the frame begins, so a refused pass is neither polled nor
    // counted.
    if (host->playLimitReached()) return false;
    host->frameBegins();
    polled.push_back(keyboard.readScanCode());
    keyboard.flushKeyBuffer();
    host->frameDone();
    return true;
  }

  // The order of these members matters: settings and seeding read options, cues wraps quiet and
  // seeding wraps random. The host refers to the services and the state, so it is declared after
  // them and destroyed before them.
  Options options;
  RunSettings settings;
  ErrorStreamReporter reporter;
  Display display;
  FixedClock clock;
  EmulatedKeyboard keyboard;
  QuietSound quiet;
  CueRecordingSound cues{quiet};
  CountingRandom random;
  SeedingRandom seeding{random,
                        options.replay ? std::optional(options.replay->clock) : std::nullopt};
  GameState state;
  std::unique_ptr<RunHost> host;
  std::vector<std::uint8_t> polled;
};

TEST(RunHost, RecordsBytesUnderTheFrameWhosePollComesNext) {
  Rig rig{recording()};
  rig.seeding.seedRandom(3.5);
  rig.send({0x39});  // during the title: frame 1's
  rig.host->playBegins();
  rig.send({0xB9});
  ASSERT_TRUE(rig.frame());
  rig.send({0xE0, 0x4B});  // after frame 1's poll: frame 2's
  ASSERT_TRUE(rig.frame());
  ASSERT_TRUE(rig.frame());
  // A poll sees only the last byte sent: B9 hides 39, and 4B hides its E0 prefix. Frame 3 had no
  // new byte and reads 4B again. The demo still keeps each byte, prefixes included.
  EXPECT_EQ(rig.polled, (std::vector<std::uint8_t>{0xB9, 0x4B, 0x4B}));
  EXPECT_EQ(formatDemo(rig.host->recordedDemo()),
            "vexshard-demo 1\nclock 3.5\n1 39 b9\n2 e0 4b\nend 3\n");
}

TEST(RunHost, ReplayFeedsEachFrameBeforeItsPollAndIgnoresRealKeys) {
  Options options;
  // Frame 2 has no line, so its poll must still find 48 from frame 1. Frame 3 brings three bytes
  // and the poll sees the last, 01. With no end line the replay does not stop play, and the fourth
  // frame runs.
  options.replay = parseDemo("vexshard-demo 1\nclock 99.5\n1 e0 48\n3 e0 c8 01\n", "r.demo");
  Rig rig{recording(options)};
  rig.seeding.seedRandom(0.0);
  EXPECT_EQ(rig.random.seeds, std::vector<double>{99.5});  // the demo's clock seeds
  rig.host->playBegins();
  // This real key must show up neither in the polls nor in the demo recorded from the replay.
  rig.send({0x39});
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rig.frame());
  EXPECT_EQ(rig.polled, (std::vector<std::uint8_t>{0x48, 0x48, 0x01, 0x01}));
  EXPECT_EQ(formatDemo(rig.host->recordedDemo()),
            "vexshard-demo 1\nclock 99.5\n1 e0 48\n3 e0 c8 01\nend 4\n");
}

TEST(RunHost, ARunNotAskedToRecordKeepsNoBytes) {
  Rig rig{Options{}};
  rig.host->playBegins();
  rig.send({0x39});
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(rig.host->recordedDemo().frames.empty());
}

TEST(RunHost, TheFrameLimitEndsPlayAfterThatFrame) {
  Options options;
  options.frameLimit = 2;
  Rig rig{options};
  rig.host->playBegins();
  EXPECT_TRUE(rig.frame());
  EXPECT_TRUE(rig.frame());
  EXPECT_FALSE(rig.frame());
  EXPECT_EQ(rig.host->framesRun(), 2);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RunHost, TracesFrameZeroWithTheTitleCuesAndPlacedRocks) {
  Options options;
  options.tracePath = testing::TempDir() + "run_host_trace.jsonl";
  {
    Rig rig{options};
    rig.state.rockTable.dimension(4);
    rig.state.shotTable.dimension(5);
    rig.cues.playMacro("MB L8 O2 CC EE GG CC");
    // Placing comes before playBegins, so the four rocks and the cue played so far go into frame
    // 0's record. The cue played after playBegins goes into frame 1's.
    rig.host->levelPlaced();
    rig.host->playBegins();
    rig.send({0x39});
    rig.cues.playMacro("MB L64 O2 C O1 F");
    rig.frame();
    ASSERT_TRUE(rig.host->writeOutputs());
  }
  std::istringstream lines(readFile(*options.tracePath));
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  const auto zero = nlohmann::json::parse(first);
  const auto one = nlohmann::json::parse(second);
  EXPECT_EQ(zero["frame"], 0);
  // No poll has happened before play, so frame 0 has no scan code to give.
  EXPECT_FALSE(zero.contains("scanCode"));
  EXPECT_EQ(zero["placed"].size(), 4u);
  EXPECT_EQ(zero["cues"], nlohmann::json::array({"cueTitle"}));
  EXPECT_EQ(one["frame"], 1);
  EXPECT_EQ(one["scanCode"], 0x39);
  EXPECT_EQ(one["clock"], 12.5);
  EXPECT_FALSE(one.contains("placed"));
  EXPECT_EQ(one["cues"], nlohmann::json::array({"cueFire"}));
}

TEST(RunHost, CapturesTheVisiblePageAtItsFrame) {
  Options options;
  const std::string dump = testing::TempDir() + "run_host_dump.txt";
  options.textDumps.push_back({CaptureRequest::When::frame, 2, dump});
  // A file left by an earlier run would make the check after frame 1 fail.
  std::remove(dump.c_str());
  Rig rig{options};
  rig.display.printText("HELLO", true);
  rig.host->playBegins();
  rig.frame();
  EXPECT_FALSE(std::ifstream(dump).good());
  rig.frame();
  const std::string text = readFile(dump);
  EXPECT_EQ(text.substr(0, 5), "HELLO");
  // One line for each of the 25 text rows, blank rows included.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
}  // namespace vex

namespace vex {
namespace {

TEST(RunHost, KeysAfterTheLastFrameAreNotRecorded) {
  Rig rig{recording()};
  rig.host->playBegins();
  rig.send({0x01});
  // Rig's frame method does not look at runState, so this pass still runs in full. The host sees
  // the 0 itself and takes no bytes after the frame.
  rig.state.runState = 0;  // Esc read: this frame is the last
  rig.frame();
  rig.send({0x39});  // during the farewell
  EXPECT_EQ(formatDemo(rig.host->recordedDemo()), "vexshard-demo 1\nclock 0\n1 01\nend 1\n");
}

TEST(RunHost, ARunEndedEarlyRecordsItsLastFrameAndNoBytesBeyond) {
  Rig rig{Options{}};
  rig.host->playBegins();
  ASSERT_TRUE(rig.frame());
  ASSERT_TRUE(rig.frame());
  rig.send({0x39});  // meant for frame 3, which never runs (the window was closed)
  // The end line counts the frames run even when no record path is set. The clock is 0 because
  // nothing seeded the random numbers.
  EXPECT_EQ(formatDemo(rig.host->recordedDemo()), "vexshard-demo 1\nclock 0\nend 2\n");
}

TEST(RunHost, ARunEndedDuringTheTitleEndsAtFrameZero) {
  Rig rig{Options{}};
  rig.send({0x39});
  EXPECT_EQ(formatDemo(rig.host->recordedDemo()), "vexshard-demo 1\nclock 0\nend 0\n");
}

TEST(RunHost, AReplayStopsAfterTheDemosEndFrame) {
  struct Case {
    std::optional<long> frameLimit;
    int framesRun;
  };
  // The demo ends at frame 3, and the smaller of that and the frame limit wins: no limit gives 3,
  // a limit of 2 gives 2, a limit of 9 gives 3.
  for (const Case c : {Case{std::nullopt, 3}, Case{2, 2}, Case{9, 3}}) {
    Options options;
    options.replay = parseDemo("vexshard-demo 1\nclock 1\n1 39\nend 3\n", "r.demo");
    options.frameLimit = c.frameLimit;
    Rig rig{options};
    rig.host->playBegins();
    while (rig.frame()) {
    }
    EXPECT_EQ(rig.host->framesRun(), c.framesRun) << c.frameLimit.value_or(-1);
  }
}

TEST(RunHost, PlayAskedToEndStopsBeforeTheNextFrame) {
  Options options;
  options.replay = parseDemo("vexshard-demo 1\nclock 1\n1 39\nend 30\n", "r.demo");
  options.recordPath = "never-written.demo";
  Rig rig{options};
  rig.host->playBegins();
  rig.frame();
  rig.frame();
  // Asked between frames, so the next pass is refused at the limit test. The demo recorded must
  // end at 2, the frames really run, not at the 30 of the demo replayed.
  rig.host->endPlay();
  EXPECT_FALSE(rig.frame());
  EXPECT_EQ(rig.host->framesRun(), 2);
  EXPECT_TRUE(rig.host->playOver());
  EXPECT_EQ(rig.host->recordedDemo().endFrame, 2);
}

TEST(RunHost, NamesCapturesWhoseFrameNeverCame) {
  Options options;
  options.screenshots.push_back({CaptureRequest::When::frame, 5, "late.png"});
  options.screenshots.push_back({CaptureRequest::When::farewell, 0, "end.png"});
  Rig rig{options};
  rig.host->playBegins();
  rig.frame();
  EXPECT_EQ(
      rig.host->missedCaptures(),
      (std::vector<std::string>{"late.png not written: play ended after frame 1, before frame 5",
                                "end.png not written: the program ended before the farewell"}));
  // The farewell capture is taken here, which leaves only the frame capture on the list. It writes
  // end.png into the working folder, so the test removes it below.
  rig.host->programEnds();
  EXPECT_EQ(
      rig.host->missedCaptures(),
      std::vector<std::string>{"late.png not written: play ended after frame 1, before frame 5"});
  std::remove("end.png");
}

TEST(RunHost, MissedCapturesAreNamedPrintably) {
  Options options;
  options.screenshots.push_back({CaptureRequest::When::frame, 5, "\x1b[2J.png"});
  // The last value makes this a series, frames 3 to 4, with %d standing for the frame number. It
  // is reported once, by its first and last names.
  options.screenshots.push_back({CaptureRequest::When::frame, 3, "r\x1b%d.png", 4});
  options.textDumps.push_back({CaptureRequest::When::farewell, 0, "\x9b.txt"});
  Rig rig{options};
  rig.host->playBegins();
  rig.frame();
  EXPECT_EQ(rig.host->missedCaptures(),
            (std::vector<std::string>{
                "\\x1b[2J.png not written: play ended after frame 1, before frame 5",
                "r\\x1b3.png to r\\x1b4.png not written: play ended after frame 1",
                "\\x9b.txt not written: the program ended before the farewell"}));
}

}  // namespace
}  // namespace vex

namespace vex {
namespace {

// A run's host keeping its timing record in memory, on a clock that moves a millisecond a look.
struct TimingRig : Rig {
  TimingRig() : Rig(Options{}) {
    host->keepTiming([this] { return now += 1000; },
                        [this](const FrameTiming& timing) { records.push_back(timing); });
  }
  std::int64_t now = 0;
  std::vector<FrameTiming> records;
};

TEST(RunHostTiming, ReadIsTakenBeforeThePollAndShownAtTheFirstPresentAfterTheFrame) {
  TimingRig rig;
  int presents = 0;
  // The host calls this at the end of a frame. It holds presents by reference, so changing the
  // variable changes what the next frame does.
  rig.host->setBetweenFrames([&] {
    for (int i = 0; i < presents; ++i) rig.host->frameShown();
  });
  // This present must not read the clock, or frame 1 would be read at 2000 rather than 1000.
  rig.host->frameShown();  // the title's picture
  rig.host->playBegins();
  rig.send({0x4B});
  presents = 2;                // a paused frame is presented again and again
  rig.host->frameBegins();  // read at 1000
  rig.keyboard.readScanCode();
  rig.send({0xCB});           // after the poll: the next frame's
  rig.host->frameShown();  // a present during one of the game's waits
  rig.host->frameDone();   // shown at 2000
  presents = 0;               // run unseen
  rig.frame();                // read at 3000, never shown
  ASSERT_EQ(rig.records.size(), 2u);
  EXPECT_EQ(rig.records[0].frame, 1);
  EXPECT_EQ(rig.records[0].scanCode, 0x4B);
  EXPECT_EQ(rig.records[0].readMicros, 1000);
  EXPECT_EQ(rig.records[0].shownMicros, std::optional<std::int64_t>(2000));
  // Of frame 1's two presents after the frame only the first took a time. Had the second done so
  // too, this frame would be read at 4000.
  EXPECT_EQ(rig.records[1].frame, 2);
  EXPECT_EQ(rig.records[1].scanCode, 0xCB);
  EXPECT_EQ(rig.records[1].readMicros, 3000);
  EXPECT_EQ(rig.records[1].shownMicros, std::nullopt);
}

TEST(RunHostTiming, AFrameWhoseWaitTheEndCutShortIsWrittenUnshown) {
  Options options;
  options.timingPath = testing::TempDir() + "run_host_timing.jsonl";
  {
    Rig rig{options};
    rig.host->setBetweenFrames([&] {
      if (rig.host->framesRun() == 1) rig.host->frameShown();
      // framesRun already counts the frame whose wait this is, so the throw leaves frame 2 begun
      // and polled but never shown.
      if (rig.host->framesRun() == 2) throw EndRequested{};  // the window closed
    });
    rig.host->playBegins();
    rig.frame();
    EXPECT_THROW(rig.frame(), EndRequested);
    // The outputs are written after the exception, and frame 2 must still get its line, with null
    // for the time shown.
    ASSERT_TRUE(rig.host->writeOutputs());
  }
  std::istringstream lines(readFile(*options.timingPath));
  std::vector<nlohmann::json> records;
  for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["frame"], 1);
  EXPECT_EQ(records[0]["scanCode"], 0);
  // This run uses the host's own clock, so only the order of the two times can be checked.
  EXPECT_LE(records[0]["read"].get<double>(), records[0]["shown"].get<double>());
  EXPECT_EQ(records[1]["frame"], 2);
  EXPECT_TRUE(records[1]["shown"].is_null());
  std::remove(options.timingPath->c_str());
}

}  // namespace
}  // namespace vex
