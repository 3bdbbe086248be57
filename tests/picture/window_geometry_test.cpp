/*
 * Checks the window arithmetic against tables of worked sizes: the centred 4:3 area, the whole
 * factors for sharp scaling and the first window scale. The functions are called on plain numbers,
 * so no window is needed.
 */
#include "picture/window_geometry.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

struct LetterboxCase {
  int w, h;
  PixelRect expected;
};

TEST(WindowGeometry, LetterboxKeeps4To3Centred) {
  // 1080 * 4 / 3 = 1440 leaves 480 columns, 240 on each side. A single spare column or row halves
  // to 0, so the area stays at the edge; a zero width gives an empty area.
  const LetterboxCase cases[] = {
      {640, 480, {0, 0, 640, 480}},   {1280, 480, {320, 0, 640, 480}},
      {640, 960, {0, 240, 640, 480}}, {1920, 1080, {240, 0, 1440, 1080}},
      {321, 240, {0, 0, 321, 240}},   {320, 241, {0, 0, 320, 240}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const LetterboxCase& c : cases) {
    EXPECT_EQ(fourByThree(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

struct AreaCase {
  int width, height;
  PixelRect area;
};

// In a video frame: in even numbers, as 4:2:0 colour needs.
TEST(WindowGeometry, FourByThreeInGrainsOfTwoIsCentred) {
  const AreaCase cases[] = {{960, 720, {0, 0, 960, 720}},
                            {1920, 1080, {240, 0, 1440, 1080}},
                            {800, 800, {0, 100, 800, 600}},
                            {0, 720, {}}};
  for (const AreaCase& c : cases) {
    EXPECT_EQ(fourByThree(c.width, c.height, 2), c.area) << c.width << "x" << c.height;
  }
}

struct FactorCase {
  Size source, destination, expected;
};

TEST(WindowGeometry, SharpFactorsCoverTheDestination) {
  // Each axis rounds up on its own: 480 / 200 = 2.4 gives 3. The result stays between 1 and 16, so
  // 100000 / 320 is cut to 16.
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
  // Here the width decides: 90% of 1280 is 1152, which holds 3 * 320 = 960 but not 1280.
  EXPECT_EQ(defaultWindowScale(1280, 1024), 3);
  EXPECT_EQ(defaultWindowScale(800, 600), 2);
  EXPECT_EQ(defaultWindowScale(320, 240), 1);  // never below 1
}

}  // namespace
}  // namespace vex
