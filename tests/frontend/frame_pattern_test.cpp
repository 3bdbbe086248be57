/*
 * Runs fillFramePattern over a table of patterns and checks that each comes back either filled in
 * or refused with a problem that quotes it.
 */
#include "frontend/frame_pattern.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

struct PatternCase {
  const char* pattern;
  int frame;
  const char* filled;  // nullptr: refused
};

TEST(FramePattern, PutsTheFrameNumberInOrRefuses) {
  // The width is a minimum, so 123 under %02d keeps its three digits. %% gives a plain percent
  // sign and does not count as the one number place a pattern must have.
  const PatternCase cases[] = {
      {"f%d.png", 7, "f7.png"},
      {"shots/f%05d.png", 42, "shots/f00042.png"},
      {"f%3d.png", 5, "f  5.png"},
      {"f%02d.png", 123, "f123.png"},
      {"100%%-%d.png", 9, "100%-9.png"},
      {"%d", 1, "1"},
      {"f.png", 1, nullptr},
      {"f%%.png", 1, nullptr},
      {"f%d%d.png", 1, nullptr},
      {"f%s.png", 1, nullptr},
      {"f%10d.png", 1, nullptr},
      {"f%", 1, nullptr},
      {"f%0", 1, nullptr},
  };
  for (const PatternCase& c : cases) {
    const Parsed<std::string> filled = fillFramePattern(c.pattern, c.frame);
    if (c.filled == nullptr) {
      EXPECT_FALSE(filled) << c.pattern;
      EXPECT_NE(filled.problem().find(c.pattern), std::string::npos)
          << c.pattern << ": " << filled.problem();
    } else {
      // ASSERT stops the test here, because *filled below needs a value.
      ASSERT_TRUE(filled) << c.pattern << ": " << filled.problem();
      EXPECT_EQ(*filled, c.filled) << c.pattern;
    }
  }
}

}  // namespace
}  // namespace vex
