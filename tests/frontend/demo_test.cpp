/*
 * Checks the demo format in both directions: text into a Demo through parseDemo, parseDemoBytes
 * and readDemoFile, and back into text through formatDemo. A demo is a header, a clock line, lines
 * of a frame number with hex bytes in rising frame order, and an optional end line. Text that
 * breaks these rules throws DemoError, and most refusals are compared by their full message. The
 * name passed beside the text is the label those messages begin with.
 */
#include "frontend/demo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "frontend/whole_file.h"

namespace vex {
namespace {

TEST(Demo, ReadsTheExampleFile) {
  const Demo demo =
      parseDemo("vexshard-demo 1\nclock 43200.25\n1 4b\n9 cb\n12 e0 48\n", "run.demo");
  EXPECT_EQ(demo.clock, 43200.25);
  const std::vector<DemoFrame> expected{{1, {0x4B}}, {9, {0xCB}}, {12, {0xE0, 0x48}}};
  EXPECT_EQ(demo.frames, expected);
}

TEST(Demo, SkipsBlankAndCommentLinesAndToleratesCrLf) {
  // A line holding only a tab counts as blank, and a comment may be indented. The frame line has
  // runs of spaces, upper-case hex and a space before its line end, none of which may become part
  // of a value.
  const Demo demo = parseDemo(
      "# made by hand\r\n\r\nvexshard-demo 1\r\n  # clock next\r\nclock 0\r\n\t\r\n"
      "3   39  B9 \r\n",
      "crlf.demo");
  EXPECT_EQ(demo.clock, 0.0);
  EXPECT_EQ(demo.frames, (std::vector<DemoFrame>{{3, {0x39, 0xB9}}}));
}

TEST(Demo, AHeaderAndClockAloneIsAnEmptyDemo) {
  // The clock line has no line end here and is still read, with the highest hundredth below the
  // limit of 86400.
  EXPECT_TRUE(parseDemo("vexshard-demo 1\nclock 86399.99", "short.demo").frames.empty());
}

TEST(Demo, FormatThenParseGivesTheSameDemo) {
  Demo demo;
  demo.clock = 3601.1300048828125;  // a single widened to double: every digit must survive
  // Holds both ends of a byte's range, several bytes in one frame, and a jump from frame 2 to 700
  // that must come back as a jump.
  demo.frames = {{1, {0x00, 0xFF}}, {2, {0x4B}}, {700, {0xE0, 0x4D, 0xE0, 0xCD}}};
  EXPECT_EQ(parseDemo(formatDemo(demo), "again.demo"), demo);
  EXPECT_EQ(formatDemo(demo).substr(0, 16), "vexshard-demo 1\n");
}

TEST(Demo, TheEndLineIsOptionalAndComesLast) {
  // No end line gives an empty optional, which is not the same as an end at frame 0, tested below.
  EXPECT_EQ(parseDemo("vexshard-demo 1\nclock 0\n1 39\n", "old.demo").endFrame, std::nullopt);
  const Demo ended = parseDemo("vexshard-demo 1\nclock 0\n1 39\n\n# stopped\nend 40\n", "e.demo");
  EXPECT_EQ(ended.endFrame, 40);
  EXPECT_EQ(ended.frames, (std::vector<DemoFrame>{{1, {0x39}}}));
  EXPECT_EQ(parseDemo("vexshard-demo 1\nclock 0\nend 0\n", "title.demo").endFrame, 0);
  Demo demo;
  demo.frames = {{5, {0x01}}};
  // The end may fall on the frame of the last bytes; only an end before that frame is refused.
  demo.endFrame = 5;
  EXPECT_EQ(formatDemo(demo), "vexshard-demo 1\nclock 0\n5 01\nend 5\n");
  EXPECT_EQ(parseDemo(formatDemo(demo), "again.demo"), demo);
}

TEST(Demo, RecorderGroupsBytesByFrame) {
  DemoRecorder recorder;
  // Both bytes of frame 1 go on one line in the order they were added. Frames 2 and 3 had none and
  // get no line.
  recorder.add(1, 0x39);
  recorder.add(1, 0xB9);
  recorder.add(4, 0x01);
  Demo demo = recorder.demo();
  demo.clock = 12.5;  // the seed used, as the run's host sets it
  EXPECT_EQ(formatDemo(demo), "vexshard-demo 1\nclock 12.5\n1 39 b9\n4 01\n");
}

struct MalformedCase {
  const char* text;
  const char* message;  // what() in full
};

TEST(Demo, MalformedFilesNameTheirLine) {
  const MalformedCase cases[] = {
      {"", "bad.demo: empty demo, expected \"vexshard-demo 1\""},
      {"# nothing\n\n", "bad.demo: empty demo, expected \"vexshard-demo 1\""},
      {"vexshard-demo 2\nclock 0\n", "bad.demo:1: expected \"vexshard-demo 1\""},
      {"\nvexshard demo\n", "bad.demo:2: expected \"vexshard-demo 1\""},
      {"\xEF\xBB\xBFvexshard-demo 1\nclock 0\n",
       "bad.demo:1: starts with a UTF-8 byte-order mark; a demo is plain text that starts "
       "\"vexshard-demo 1\""},
      {"\xFF\xFEv",
       "bad.demo:1: starts with a UTF-16 byte-order mark; a demo is plain text that starts "
       "\"vexshard-demo 1\""},
      {"\xEF\xBB\xBF",
       "bad.demo:1: starts with a UTF-8 byte-order mark; a demo is plain text "
       "that starts \"vexshard-demo 1\""},
      {"vexshard-demo 1\n", "bad.demo: missing \"clock SECONDS\" line"},
      {"vexshard-demo 1\n1 4b\n", "bad.demo:2: expected \"clock SECONDS\""},
      {"vexshard-demo 1\nclock\n", "bad.demo:2: expected \"clock SECONDS\""},
      {"vexshard-demo 1\nclock noon\n", "bad.demo:2: clock \"noon\" is not a number"},
      {"vexshard-demo 1\nclock 12x\n", "bad.demo:2: clock \"12x\" is not a number"},
      {"vexshard-demo 1\nclock nan\n", "bad.demo:2: clock \"nan\" is not a number"},
      {"vexshard-demo 1\nclock 86400\n", "bad.demo:2: clock must be from 0 to below 86400"},
      {"vexshard-demo 1\nclock -1\n", "bad.demo:2: clock must be from 0 to below 86400"},
      {"vexshard-demo 1\nclock 0\n0 4b\n", "bad.demo:3: frame \"0\" is not a frame number from 1"},
      {"vexshard-demo 1\nclock 0\n-2 4b\n",
       "bad.demo:3: frame \"-2\" is not a frame number from 1"},
      {"vexshard-demo 1\nclock 0\nx 4b\n", "bad.demo:3: frame \"x\" is not a frame number from 1"},
      {"vexshard-demo 1\nclock 0\n5 4b\n\n# late\n5 cb\n",
       "bad.demo:6: frame 5 does not follow frame 5"},
      {"vexshard-demo 1\nclock 0\n5 4b\n4 cb\n", "bad.demo:4: frame 4 does not follow frame 5"},
      {"vexshard-demo 1\nclock 0\n7\n", "bad.demo:3: frame 7 has no scan codes"},
      {"vexshard-demo 1\nclock 0\n1 4g\n", "bad.demo:3: \"4g\" is not a hex byte"},
      {"vexshard-demo 1\nclock 0\n1 100\n", "bad.demo:3: \"100\" is not a hex byte"},
      {"vexshard-demo 1\nclock 0\n1 0x4b\n", "bad.demo:3: \"0x4b\" is not a hex byte"},
      {"vexshard-demo 1\nclock 0\n1 -1\n", "bad.demo:3: \"-1\" is not a hex byte"},
      {"vexshard-demo 1\nclock 0\n1 \x1b[2J\n", "bad.demo:3: \"\\x1b[2J\" is not a hex byte"},
      {"vexshard-demo 1\nclock \xff\n", "bad.demo:2: clock \"\\xff\" is not a number"},
      {"vexshard-demo 1\nclock 0\nend\n",
       "bad.demo:3: expected \"end FRAME\" with a frame number from 0"},
      {"vexshard-demo 1\nclock 0\nend -1\n",
       "bad.demo:3: expected \"end FRAME\" with a frame number from 0"},
      {"vexshard-demo 1\nclock 0\nend 3 4\n",
       "bad.demo:3: expected \"end FRAME\" with a frame number from 0"},
      {"vexshard-demo 1\nclock 0\n9 4b\nend 8\n", "bad.demo:4: end 8 comes before frame 9"},
      {"vexshard-demo 1\nclock 0\nend 8\n9 4b\n",
       "bad.demo:4: nothing may follow the \"end FRAME\" line"},
  };
  for (const MalformedCase& c : cases) {
    try {
      parseDemo(c.text, "bad.demo");
      // Reached only when nothing was thrown; without it an accepted text would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DemoError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << "for: " << c.text;
    }
  }
}

// A demo of line ends alone would otherwise reserve a frame for each.
TEST(Demo, ReservesOnlyForLinesThatCanBeFrames) {
  const std::string text =
      "vexshard-demo 1\nclock 0\n" + std::string(100000, '\n') + "# a comment\n \t\r\n1 4b\n2 cb\n";
  const Demo demo = parseDemo(text, "blank.demo");
  ASSERT_EQ(demo.frames.size(), 2u);
  // The bound is exact: the comment and the line of mere white space must not be counted either,
  // or the capacity would be above 2.
  EXPECT_LE(demo.frames.capacity(), 2u);
}

// Bytes that came another way than readDemoFile get its verdicts: its size cap and message,
// and bytes a C string would cut (a NUL) still count.
TEST(Demo, BytesGetTheFileReadersVerdicts) {
  const std::string header = "vexshard-demo 1\nclock 0\n";
  // One byte over the cap, while the next text is exactly at it. The padding starts on a new line
  // and is all '#', so it reads as one long comment, and the text at the cap must parse to the
  // same demo as the header alone.
  const std::string overCap = header + std::string(maxInputFileBytes + 1 - header.size(), '#');
  const std::string atCap = header + std::string(maxInputFileBytes - header.size(), '#');
  // The second text is built with an explicit length, as a string made from the literal alone
  // would stop at the NUL.
  const std::pair<std::string, std::string> cases[] = {
      {overCap, "big.demo: larger than 64 MiB, too large for a demo"},
      {header + std::string("1 4b\0 4b\n", 10), "big.demo:3: \"4b\\x00\" is not a hex byte"},
  };
  for (const auto& [text, message] : cases) {
    try {
      parseDemoBytes(text, "big.demo");
      ADD_FAILURE() << "accepted: " << text.substr(0, 40);
    } catch (const DemoError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  EXPECT_EQ(parseDemoBytes(atCap, "big.demo"), parseDemo(header, "big.demo"));
}

TEST(Demo, AMissingFileSaysSo) {
  // A file that cannot be read throws the same type as malformed text, so one handler covers both.
  EXPECT_THROW(readDemoFile("/nonexistent/dir/run.demo"), DemoError);
}

// A recorded seed is the single of the run's first reading, a whole hundredth; the replay starts
// from that hundredth. Other values stand as they are.
TEST(Demo, StartClockIsTheHundredthWhoseSingleTheSeedIs) {
  // Near 43200 singles lie 1/256 apart, so 43200.29 is held as 43200.2890625, and from that seed
  // the start must return to 43200.29. The value 0.126 is not the single of any hundredth and
  // stays as it is.
  const std::pair<double, double> cases[] = {
      {43200.2890625, 43200.29}, {43200.25, 43200.25}, {86399.9921875, 86399.99}, {0.0, 0.0},
      {1234.5, 1234.5},          {0.126, 0.126},
  };
  for (const auto& [seed, start] : cases) {
    EXPECT_EQ(demoStartClock(Demo{seed, {}, std::nullopt}), start) << seed;
  }
}

TEST(Demo, ReadsTheCommittedDemo) {
  const Demo demo = readDemoFile(VEX_TEST_DATA_DIR "/demos/short.demo");
  EXPECT_FALSE(demo.frames.empty());
}

}  // namespace
}  // namespace vex
