/*
 * Pins down the JSON line that traceLine writes for a frame: how single-precision numbers are
 * spelled, and which fields appear in what order. The number tests go through dumped, which cuts
 * the clock's text out of a real record, so they exercise the same path as a trace. The record
 * tests build on smallState and compare the text itself, so a renamed or moved field fails them.
 */
#include "frontend/trace.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frontend/decimal_text.h"

namespace vex {
namespace {

// A single as a record writes it: the clock of a record without a state.
std::string dumped(float value) {
  TraceFrame frame;
  frame.clock = value;
  const std::string line = traceLine(frame);
  // With no state the clock is the only value between this head and the tail, so cutting both off
  // leaves just its text.
  const std::string head = R"({"frame":0,"clock":)";
  const std::string tail = R"(,"cues":[]})";
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
  return line.substr(head.size(), line.size() - head.size() - tail.size());
}

// Counts digits without sign, point, exponent or outer zeros, so that different spellings compare
// equal: 160 and 1.6e+02 both count 2. Zero has no other digit and counts as 1.
int significantDigits(const std::string& text) {
  std::string mantissa = text.substr(0, text.find_first_of("eE"));
  std::string digits;
  for (char c : mantissa) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  digits = digits.substr(first);
  const std::size_t last = digits.find_last_not_of('0');
  return static_cast<int>(last + 1);
}

struct SingleCase {
  float value;
  const char* text;
};

TEST(TraceSingles, AreWrittenAsTheShortestDecimal) {
  const SingleCase cases[] = {
      {0.1f, "0.1"},
      {160.0f, "160"},
      {-0.25f, "-0.25"},
      {0.0f, "0"},
      {354.375f, "354.375"},
      {6.25f, "6.25"},
      {1.0f / 3.0f, "0.33333334"},
      {0.39911592f, "0.39911592"},
      {43200.25f, "43200.25"},
      {86399.99f, "86399.99"},
      {16777216.0f, "16777216"},
      {-0.0f, "-0"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-5f, "1e-05"},
  };
  for (const SingleCase& c : cases) {
    EXPECT_EQ(dumped(c.value), c.text) << "value " << shortestDecimal(c.value);
  }
}

TEST(TraceSingles, ReadBackToTheSameSingleWithNoMoreDigitsThanNeeded) {
  // The fixed seed repeats the same values on each run. Drawing bit patterns rather than numbers
  // reaches very small and very large singles as readily as ordinary ones.
  std::mt19937 generator(12345);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t pattern = bits(generator);
    float value = 0;
    std::memcpy(&value, &pattern, sizeof value);
    // Some patterns are infinities or NaNs, which have no decimal digits to compare.
    if (!std::isfinite(value)) continue;
    const std::string text = dumped(value);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    // Reading back alone would also pass for a text with needless digits; matching the count of
    // shortestDecimal rules that out.
    EXPECT_EQ(significantDigits(text), significantDigits(shortestDecimal(value)))
        << text << " against " << shortestDecimal(value);
  }
}

GameState smallState() {
  GameState s;
  s.shipX = 160;
  s.shipY = 100.5f;
  s.shipRadius = 4;
  s.shipHeading = 270;
  s.shipPresent = 1;
  s.lives = 3;
  s.runState = 1;
  s.level = 1;
  s.score = 1200;
  s.rockTable.dimension(1);
  s.rockTable[1] = RockRecord{10, 20, 0.5f, -0.5f, 359, -1, 30, 1};
  // Five shots are dimensioned but only the first is filled, so the record must list the other
  // four as zeros rather than leave them out.
  s.shotTable.dimension(5);
  s.shotTable[1] = ShotRecord{1, 2, 1, 0.25f, 0, 1};
  return s;
}

TEST(TraceRecord, HasItsFieldsInOrder) {
  const GameState state = smallState();
  const RecordTable<RockRecord> placed = state.rockTable;
  const std::vector<std::string> cues{"cueFire"};
  // The scan code is written in decimal, so 0x4B appears as 75.
  const TraceFrame frame{7, 43200.25f, std::uint8_t{0x4B}, &state, &placed, cues};
  const std::string expected =
      R"({"frame":7,"clock":43200.25,"scanCode":75,"shipX":160,"shipY":100.5,)"
      R"("shipRadius":4,"shipVX":0,"shipVY":0,"shipHeading":270,"shipPresent":1,)"
      R"("lives":3,"keyLeft":0,"keyRight":0,"keyThrust":0,"keyFire":0,"runState":1,)"
      R"("score":1200,"level":1,"bonusPoints":0,)"
      R"("rocks":[{"x":10,"y":20,"dx":0.5,"dy":-0.5,"angle":359,"spin":-1,"size":30,)"
      R"("active":1}],"shots":[{"x":1,"y":2,"radius":1,"dx":0.25,"dy":0,"active":1},)"
      R"({"x":0,"y":0,"radius":0,"dx":0,"dy":0,"active":0},)"
      R"({"x":0,"y":0,"radius":0,"dx":0,"dy":0,"active":0},)"
      R"({"x":0,"y":0,"radius":0,"dx":0,"dy":0,"active":0},)"
      R"({"x":0,"y":0,"radius":0,"dx":0,"dy":0,"active":0}],)"
      R"("placed":[{"x":10,"y":20,"dx":0.5,"dy":-0.5,"angle":359,"spin":-1,"size":30,)"
      R"("active":1}],"cues":["cueFire"]})";
  EXPECT_EQ(traceLine(frame), expected);
}

TEST(TraceRecord, FrameZeroHasNoScanCodeAndPlacedOnlyWhenGiven) {
  const GameState state = smallState();
  const TraceFrame frame{0, 3.13f, std::nullopt, &state, nullptr, {}};
  const std::string line = traceLine(frame);
  EXPECT_EQ(line.find("scanCode"), std::string::npos);
  EXPECT_EQ(line.find("placed"), std::string::npos);
  // These 12 characters begin with the bracket that closes the shots, so nothing stands between
  // the shots and the cues.
  EXPECT_EQ(line.substr(line.size() - 12), R"(],"cues":[]})");
  EXPECT_EQ(line.rfind(R"({"frame":0,"clock":3.13,"shipX")", 0), 0u);
}

}  // namespace
}  // namespace vex
