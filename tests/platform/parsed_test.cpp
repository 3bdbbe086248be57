/*
 * Checks a result type that holds either a value or the text of a refusal. Two small helpers
 * produce such results, the second built on the first, and the tests read them back through the
 * type's operators and accessors.
 */
#include "platform/parsed.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vex {
namespace {

Parsed<int> evenNumber(int n) {
  if (n % 2 != 0) return refused(std::to_string(n) + " is odd");
  return n;
}

Parsed<std::pair<int, int>> evenPair(int a, int b) {
  const Parsed<int> first = evenNumber(a);
  // The refusal carries no value, so it can leave a function with another result type. The first
  // one ends the work: 3 and 5 would report only "3 is odd".
  if (!first) return first.refusal();
  const Parsed<int> second = evenNumber(b);
  if (!second) return second.refusal();
  return std::pair{*first, *second};
}

TEST(Parsed, HoldsTheValueReadWithNoProblem) {
  const Parsed<int> read = evenNumber(4);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read.has_value());
  EXPECT_EQ(*read, 4);
  EXPECT_EQ(read.value_or(0), 4);
  EXPECT_EQ(read.problem(), "");
}

TEST(Parsed, HoldsTheProblemOfARefusalAndNoValue) {
  const Parsed<int> read = evenNumber(3);
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.has_value());
  EXPECT_EQ(read.problem(), "3 is odd");
  EXPECT_EQ(read.value_or(-1), -1);
}

TEST(Parsed, PassesARefusalOnAsAnotherType) {
  const Parsed<std::pair<int, int>> both = evenPair(2, 8);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->first, 2);
  EXPECT_EQ(both->second, 8);
  const Parsed<std::pair<int, int>> refusedPair = evenPair(2, 7);
  EXPECT_FALSE(refusedPair);
  EXPECT_EQ(refusedPair.problem(), "7 is odd");
}

TEST(Parsed, HandsItsValueOver) {
  Parsed<std::string> read = std::string("kept");
  // Dereferencing the moved object lets the string be moved out instead of copied.
  std::string taken = *std::move(read);
  EXPECT_EQ(taken, "kept");
  Parsed<std::string> changed = std::string("a");
  *changed += "b";
  EXPECT_EQ(changed->size(), 2u);
}

}  // namespace
}  // namespace vex
