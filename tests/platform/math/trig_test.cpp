#include "platform/math/trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace vex {
namespace {

// The game's two kinds of angle: headings in steps of 5.625 degrees times the game's own
// degToRad, and the macro strings' whole degrees times pi/180.
constexpr double headingDegToRad = 3.141592654 / 180;
constexpr double macroDegToRad = 3.141592653589793 / 180.0;

// Where glibc's sine is one unit in the last place off the nearest double (checked with
// 300-bit arithmetic): whole degrees 297 and 351.
const std::map<int, std::uint64_t> glibcMisroundedMacroSines = {
    {297, 0xbfec83201d3d2c6dull},
    {351, 0xbfc4060b67a8537dull},
};

std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(Trig, GivesTheNativeLibrarysBitsForEveryHeading) {
  for (int step = 0; step <= 64; ++step) {
    const double theta = static_cast<double>(static_cast<float>(step * 5.625)) * headingDegToRad;
    EXPECT_EQ(bitsOf(sine(theta)), bitsOf(std::sin(theta))) << "heading step " << step;
    EXPECT_EQ(bitsOf(cosine(theta)), bitsOf(std::cos(theta))) << "heading step " << step;
  }
}

TEST(Trig, RoundsCorrectlyForEveryWholeDegree) {
  for (int degrees = 0; degrees <= 360; ++degrees) {
    const double radians = degrees * macroDegToRad;
    const auto misrounded = glibcMisroundedMacroSines.find(degrees);
    const std::uint64_t expectedSine = misrounded != glibcMisroundedMacroSines.end()
                                           ? misrounded->second
                                           : bitsOf(std::sin(radians));
    EXPECT_EQ(bitsOf(sine(radians)), expectedSine) << degrees << " degrees";
    EXPECT_EQ(bitsOf(cosine(radians)), bitsOf(std::cos(radians))) << degrees << " degrees";
  }
}

TEST(Trig, ExactValuesAndSigns) {
  const std::pair<double, double> sines[] = {
      {0.0, 0.0}, {-0.0, -0.0}, {M_PI / 2, 1.0}, {-M_PI / 2, -1.0}, {M_PI / 6, 0.49999999999999994},
  };
  for (const auto& [x, expected] : sines) EXPECT_EQ(sine(x), expected) << x;
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(cosine(M_PI), -1.0);
  EXPECT_TRUE(std::isnan(sine(INFINITY)));
  EXPECT_TRUE(std::isnan(cosine(NAN)));
}

}  // namespace
}  // namespace vex
