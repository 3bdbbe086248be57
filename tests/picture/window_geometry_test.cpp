#include "picture/window_geometry.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

struct LetterboxCase {
  int w, h;
  PixelRect expected;
};

TEST(WindowGeometry, LetterboxKeeps4To3Centred) {
  const LetterboxCase cases[] = {
      {640, 480, {0, 0, 640, 480}},   {1280, 480, {320, 0, 640, 480}},
      {640, 960, {0, 240, 640, 480}}, {1920, 1080, {240, 0, 1440, 1080}},
      {321, 240, {0, 0, 321, 240}},   {320, 241, {0, 0, 320, 240}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const LetterboxCase& c : cases) {
    EXPECT_EQ(letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

struct FactorCase {
  Size source, destination, expected;
};

TEST(WindowGeometry, SharpFactorsCoverTheDestination) {
  const FactorCase cases[] = {
      {{320, 200}, {640, 480}, {2, 3}}, {{640, 200}, {640, 480}, {1, 3}},
      {{320, 200}, {320, 240}, {1, 2}}, {{320, 200}, {1440, 1080}, {5, 6}},
      {{320, 200}, {100, 75}, {1, 1}},  {{320, 200}, {100000, 75000}, {16, 16}},
  };
  for (const FactorCase& c : cases) {
    EXPECT_EQ(sharpFactors(c.source, c.destination), c.expected)
        << c.source.w << "x" << c.source.h << " into " << c.destination.w << "x" << c.destination.h;
  }
}

TEST(WindowGeometry, DefaultScaleFitsWithinNinetyPercent) {
  EXPECT_EQ(defaultWindowScale(1920, 1050), 3);  // 1280x960 > 945 high: 3 is 960x720
  EXPECT_EQ(defaultWindowScale(2560, 1400), 5);
  EXPECT_EQ(defaultWindowScale(1280, 1024), 3);
  EXPECT_EQ(defaultWindowScale(800, 600), 2);
  EXPECT_EQ(defaultWindowScale(320, 240), 1);  // never below 1
}

}  // namespace
}  // namespace vex
