/*
 * Checks the seeded generator from its raw 32-bit outputs up to the floats made from them. Equal
 * seeds must repeat a sequence exactly, and the floats must stay in [0, 1), since callers scale
 * them to slot numbers.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vex {
namespace {

TEST(Random, FirstOutputsForAKnownSeedArePinned) {
  Random random;
  random.seedRandom(43200.25);
  const std::vector<std::uint32_t> expected{0x711713b2u, 0xf20ddc7du, 0xd6a0ca83u, 0x6bebf40cu};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(random.nextBits(), expected[i]) << "output " << i;
  }
}

// The low 8 bits are dropped, so 0xFF still gives 0 and 0x100 gives the smallest step. A float
// holds 24 bits exactly, so the largest input cannot round up to 1, which would give slot 25 of
// 24.
TEST(Random, UnitIsTheTopTwentyFourBitsAndNeverOne) {
  EXPECT_EQ(unitFromBits(0u), 0.0f);
  EXPECT_EQ(unitFromBits(0xFFu), 0.0f);
  EXPECT_EQ(unitFromBits(0x100u), 0x1.0p-24f);
  EXPECT_EQ(unitFromBits(0xFFFFFFFFu), 1.0f - 0x1.0p-24f);
  EXPECT_LT(unitFromBits(0xFFFFFFFFu), 1.0f);
  EXPECT_EQ(std::floor(unitFromBits(0xFFFFFFFFu) * 24.0f) + 1.0f, 24.0f);
}

TEST(Random, EqualSeedsGiveEqualSequencesAndOthersDiffer) {
  Random first;
  Random second;
  Random other;
  first.seedRandom(43200.25);
  second.seedRandom(43200.25);
  other.seedRandom(std::nextafter(43200.25, 0.0));  // one bit apart
  int same = 0;
  for (int i = 0; i < 1000; ++i) {
    const float a = first.randomUnit();
    ASSERT_EQ(a, second.randomUnit()) << "draw " << i;
    if (a == other.randomUnit()) ++same;
  }
  EXPECT_LT(same, 5);
}

TEST(Random, ReseedingRestartsTheSequence) {
  Random random;
  random.seedRandom(7.0);
  const float first = random.randomUnit();
  random.randomUnit();
  random.seedRandom(7.0);
  EXPECT_EQ(random.randomUnit(), first);
}

TEST(Random, DrawsForTwentyFourSlotsAreUniform) {
  Random random;
  random.seedRandom(1234.5);
  std::vector<int> counts(25, 0);
  const int draws = 240000;
  for (int i = 0; i < draws; ++i) {
    const float r = random.randomUnit();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    const auto slot = static_cast<int>(std::floor(r * 24.0f)) + 1;
    ASSERT_GE(slot, 1);
    ASSERT_LE(slot, 24);
    ++counts[static_cast<std::size_t>(slot)];
  }
  for (int slot = 1; slot <= 24; ++slot) {
    // Each slot expects 240000 / 24 = 10000 draws. The standard deviation is about 98, so 500
    // allows roughly five of them.
    EXPECT_NEAR(counts[static_cast<std::size_t>(slot)], draws / 24, 500) << "slot " << slot;
  }
}

}  // namespace
}  // namespace vex
