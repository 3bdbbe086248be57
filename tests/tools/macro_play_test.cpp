/*
 * Runs lists of macro strings and tone items through runPlay and checks its exit status and what
 * it writes to two string streams, one for the timeline and one for messages. With the second
 * request field true, each output line holds a start time, a length and a frequency, 0 standing
 * for silence. With it false, the output stream stays empty. parseToneItem is also tested alone.
 */
#include "tools/macro_play.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vex {
namespace {

// A newline at the end of the text adds no empty last entry, so the size is the number of lines
// written.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(MacroPlay, TimelineOfTheTitleCue) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runPlay({"", true, {"MB L8 O2 CC EE GG CC"}}, out, err), 0);
  const std::vector<std::string> lines = linesOf(out.str());
  // Eight notes give two entries each, sound then silence. An eighth note takes 0.25 s here, 7/8
  // of it sounding (0.21875) and 1/8 silent (0.03125), so the last silence starts at 7 * 0.25 +
  // 0.21875 = 1.96875.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "0.000000 0.218750 262");
  EXPECT_EQ(lines[1], "0.218750 0.031250 0");
  EXPECT_EQ(lines[2], "0.250000 0.218750 262");
  EXPECT_EQ(lines[4], "0.500000 0.218750 330");
  EXPECT_EQ(lines[15], "1.968750 0.031250 0");
  EXPECT_TRUE(err.str().empty());
}

TEST(MacroPlay, TonesAndStringsShareOneMusicState) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(
      runPlay({"", true, {"tone:200:1", "tone:250:1", "MB ML L32 O1 C", "L64 O2 C"}}, out, err), 0);
  const std::vector<std::string> lines = linesOf(out.str());
  ASSERT_EQ(lines.size(), 4u);
  // One tick lasts 1/18.2 s, about 0.054945, so the first string starts after two of them, at
  // 0.109890.
  EXPECT_EQ(lines[0], "0.000000 0.054945 200");
  EXPECT_EQ(lines[1], "0.054945 0.054945 250");
  EXPECT_EQ(lines[2], "0.109890 0.062500 131");
  EXPECT_EQ(lines[3], "0.172390 0.031250 262");  // legato carried over: no silence entry
}

struct ExitCase {
  std::vector<std::string> items;
  int status;
  std::string message;
};

// Status 1 goes with an illegal function call and 2 with a malformed tone item. Characters are
// counted from 1, so in "MB O7 C" the 7 is character 5, and the caret sits under it after the
// two-space indent.
TEST(MacroPlay, ExitStatusesAndMessages) {
  const std::vector<ExitCase> cases{
      {{"MB O7 C"},
       1,
       "Illegal function call in playMacro: \"MB O7 C\" at character 5\n  MB O7 C\n      ^\n"},
      {{"tone:20:1"}, 1, "Illegal function call in tone: \"20\"\n"},
      {{"tone:99999999999:1"}, 1, "Illegal function call in tone: \"1000000\"\n"},
      {{"tone:abc:1"}, 2, "malformed tone item \"tone:abc:1\" (want tone:FREQ:TICKS)\n"},
      {{"tone:200"}, 2, "malformed tone item \"tone:200\" (want tone:FREQ:TICKS)\n"},
      {{"tone:200:1x"}, 2, "malformed tone item \"tone:200:1x\" (want tone:FREQ:TICKS)\n"},
      {{"tone:200:0.5", "MB C"}, 0, ""},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.items.front());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runPlay({"", false, c.items}, out, err), c.status);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(MacroPlay, ToneItems) {
  // An item without the tone prefix gives an empty result, while one with the prefix but no
  // frequency throws.
  EXPECT_FALSE(parseToneItem("MB C"));
  const std::optional<ToneRequest> tone = parseToneItem("tone:37:2.5");
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->frequencyHz, 37);
  EXPECT_EQ(tone->durationTicks, 2.5f);
  EXPECT_THROW(parseToneItem("tone::1"), std::invalid_argument);
}

}  // namespace
}  // namespace vex
