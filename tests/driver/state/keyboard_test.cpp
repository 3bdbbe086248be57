// The scan-code table, its quirks, and one code read and one buffer flush per poll.
#include "driver/state/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "support/fakes.h"

namespace vex {
namespace {

// The five fields of GameState that scan codes act on, copied out so that one comparison covers
// them all, including those a code must leave alone. The brace lists below depend on this field
// order.
struct Flags {
  std::int16_t left, right, thrust, fire, run;
  bool operator==(const Flags&) const = default;
};

// gtest finds this through the argument's namespace and prints named flags when a comparison
// fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
  return out << "{left " << f.left << ", right " << f.right << ", thrust " << f.thrust << ", fire "
             << f.fire << ", run " << f.run << "}";
}

Flags flagsOf(const GameState& s) {
  return {s.keyLeft, s.keyRight, s.keyThrust, s.keyFire, s.runState};
}

GameState withFlags(const Flags& f) {
  GameState s;
  s.keyLeft = f.left;
  s.keyRight = f.right;
  s.keyThrust = f.thrust;
  s.keyFire = f.fire;
  s.runState = f.run;
  return s;
}

// One code applied to a known state. Starting from both extremes tells a flag that is set or
// cleared from one that is left alone: 0x48 turns noneSet into {0, 0, 1, 0, 1} but leaves allSet
// as it was.
struct CodeCase {
  std::uint8_t code;
  Flags before;
  Flags after;
};

constexpr Flags allSet{1, 1, 1, 1, 1};
// Run stays 1 here, so that a code which wrongly ended play would show.
constexpr Flags noneSet{0, 0, 0, 0, 1};

// Each code applied once to every flag set and to every flag clear.
const std::vector<CodeCase> codeCases{
    {0x4B, allSet, {1, 0, 1, 1, 1}}, {0x4B, noneSet, {1, 0, 0, 0, 1}},
    {0xCB, allSet, {0, 0, 0, 0, 1}}, {0xCB, noneSet, {0, 0, 0, 0, 1}},
    {0x48, allSet, {1, 1, 1, 1, 1}}, {0x48, noneSet, {0, 0, 1, 0, 1}},
    {0xC8, allSet, {1, 1, 0, 1, 1}}, {0xC8, noneSet, {0, 0, 0, 0, 1}},
    {0x4D, allSet, {0, 1, 1, 1, 1}}, {0x4D, noneSet, {0, 1, 0, 0, 1}},
    {0xCD, allSet, {0, 0, 1, 1, 1}}, {0xCD, noneSet, {0, 0, 0, 0, 1}},
    {0x39, allSet, {0, 0, 0, 1, 1}}, {0x39, noneSet, {0, 0, 0, 1, 1}},
    {0xB9, allSet, {0, 0, 0, 0, 1}}, {0xB9, noneSet, {0, 0, 0, 0, 1}},
    {0x01, allSet, {1, 1, 1, 1, 0}}, {0x01, noneSet, {0, 0, 0, 0, 0}},
    {0x81, allSet, allSet},          {0x81, noneSet, noneSet},
    {0xE0, allSet, allSet},          {0xE0, noneSet, noneSet},
    {0x00, allSet, allSet},          {0xFF, allSet, allSet},
    {0x50, allSet, allSet},          {0xD0, noneSet, noneSet},
};

TEST(KeyboardTable, EachCodeSetsExactlyItsFlags) {
  for (const CodeCase& c : codeCases) {
    GameState s = withFlags(c.before);
    applyScanCode(s, c.code);
    // The cast to int matters: a uint8_t would be streamed as a character, not as a number.
    EXPECT_EQ(flagsOf(s), c.after) << "code 0x" << std::hex << int{c.code} << " from " << c.before;
  }
}

TEST(KeyboardTable, OnlyTheNineCodesOfTheTableMatchAnyRow) {
  const std::vector<int> known{0x4B, 0xCB, 0x48, 0xC8, 0x4D, 0xCD, 0x39, 0xB9, 0x01};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code <= 255; ++code) {
    const bool listed = std::find(known.begin(), known.end(), code) != known.end();
    EXPECT_EQ(findKeyRow(static_cast<std::uint8_t>(code)) != nullptr, listed) << "code " << code;
  }
}

// The cursor block's arrows come as 0xE0 then the pad's code, one per frame.
TEST(KeyboardTable, PrefixedArrowActsAsThePadArrow) {
  // 0xE0 matches no row and changes nothing, so the code after it acts exactly as if it had come
  // alone.
  GameState s = withFlags(noneSet);
  applyScanCode(s, 0xE0);
  applyScanCode(s, 0x48);
  EXPECT_EQ(flagsOf(s), (Flags{0, 0, 1, 0, 1}));
}

struct SequenceCase {
  const char* name;
  std::vector<std::uint8_t> codes;
  Flags after;
};

// The releases are not symmetric. After 0x48 and 0x4B both thrust and left are set, and 0xCB
// clears all four key flags, so thrust is lost though its key is still down. 0xCD clears just the
// two turn flags, so thrust survives it.
TEST(KeyboardTable, SequencesOfPresses) {
  const std::vector<SequenceCase> cases{
      {"left released while up held clears thrust", {0x48, 0x4B, 0xCB}, {0, 0, 0, 0, 1}},
      {"right released while up held keeps thrust", {0x48, 0x4D, 0xCD}, {0, 0, 1, 0, 1}},
      {"up while left held turns and thrusts", {0x4B, 0x48}, {1, 0, 1, 0, 1}},
      {"left pressed while right held", {0x4D, 0x4B}, {1, 0, 0, 0, 1}},
      {"space stops turn and thrust", {0x4B, 0x48, 0x39}, {0, 0, 0, 1, 1}},
      {"fire outlives other releases", {0x39, 0xC8, 0xCD, 0x81}, {0, 0, 0, 1, 1}},
      {"left release ends fire", {0x39, 0xCB}, {0, 0, 0, 0, 1}},
      {"space release ends fire", {0x39, 0xB9}, {0, 0, 0, 0, 1}},
      {"esc ends play whatever the flags", {0x4B, 0x48, 0x01}, {1, 0, 1, 0, 0}},
      {"nothing restarts play", {0x01, 0x81, 0x4B}, {1, 0, 0, 0, 0}},
  };
  for (const SequenceCase& c : cases) {
    // A fresh state for each case, since the flags carry over from code to code within a sequence.
    GameState s = withFlags(noneSet);
    for (std::uint8_t code : c.codes) applyScanCode(s, code);
    EXPECT_EQ(flagsOf(s), c.after) << c.name;
  }
}

TEST(PollKeyboard, ReadsOneCodeAndFlushesOncePerCall) {
  testing::FakeWorld world;
  world.keyboard.push({0x4B, 0x48});
  pollKeyboard(world.game);
  EXPECT_EQ(world.keyboard.reads(), 1);
  EXPECT_EQ(world.keyboard.flushes(), 1);
  // Run is 0 because this test never sets it and polling does not start play. The second code is
  // still there for the next call: the fake's flush does not drop what was pushed.
  EXPECT_EQ(flagsOf(world.state()), (Flags{1, 0, 0, 0, 0}));
  pollKeyboard(world.game);
  EXPECT_EQ(world.keyboard.reads(), 2);
  EXPECT_EQ(world.keyboard.flushes(), 2);
  // Left stays set from the first poll, as 0x48 touches thrust alone.
  EXPECT_EQ(flagsOf(world.state()), (Flags{1, 0, 1, 0, 0}));
}

TEST(PollKeyboard, HeldKeyActsInEveryFrame) {
  testing::FakeWorld world;
  world.state().runState = 1;
  world.keyboard.hold(0x4B);
  for (int frame = 0; frame < 3; ++frame) {
    pollKeyboard(world.game);
    EXPECT_EQ(world.state().keyLeft, 1) << "frame " << frame;
    // Something else clearing the flag between frames: the held code sets it again.
    world.state().keyLeft = 0;
  }
}

}  // namespace
}  // namespace vex
