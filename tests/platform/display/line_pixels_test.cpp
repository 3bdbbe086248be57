// Lines set exactly the pixels of the rounding rule, whether they lie wholly on the page or
// are clipped at its edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/display/display.h"

namespace vex {
namespace {

using Pixel = std::pair<int, int>;

// Step i along the major axis; the minor offset is i * minor / steps rounded to nearest, a
// half away from the start point.
std::set<Pixel> modelLine(int x0, int y0, int x1, int y1) {
  const int dx = x1 - x0, dy = y1 - y0;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int steps = std::max(std::abs(dx), std::abs(dy));
  std::set<Pixel> pixels;
  for (int i = 0; i <= steps; ++i) {
    const int minorSpan = alongX ? std::abs(dy) : std::abs(dx);
    const int offset = steps == 0 ? 0 : (2 * i * minorSpan + steps) / (2 * steps);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int x = alongX ? x0 + sx * i : x0 + sx * offset;
    const int y = alongX ? y0 + sy * offset : y0 + sy * i;
    if (x >= 0 && y >= 0 && x < 320 && y < 200) pixels.insert({x, y});
  }
  return pixels;
}

std::set<Pixel> drawnLine(int x0, int y0, int x1, int y1) {
  Display display;
  display.setScreenMode(7, 0, 0, 0);
  // Absolute moves need unsigned first numbers; reach negative starts by a relative move.
  std::string macro = "C4 B M 0,0 B M" + std::to_string(x0) + "," + std::to_string(y0);
  if (x0 >= 0) macro = "C4 B M " + std::to_string(x0) + "," + std::to_string(y0);
  macro += " M " + std::to_string(x1) + "," + std::to_string(y1);
  display.drawMacro(macro);
  std::set<Pixel> pixels;
  const auto page = display.pagePixels(0);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (page[static_cast<std::size_t>(y * 320 + x)] == 4) pixels.insert({x, y});
    }
  }
  return pixels;
}

TEST(LinePixels, MatchTheRoundingRuleOnAndOffThePage) {
  struct Case {
    int x0, y0, x1, y1;
  } const cases[] = {
      {10, 10, 10, 10},   {10, 10, 30, 10},  {30, 10, 10, 10},     {10, 10, 10, 40},
      {10, 40, 10, 10},   {10, 10, 31, 17},  {31, 17, 10, 10},     {10, 10, 17, 31},
      {17, 31, 10, 10},   {100, 50, 90, 52}, {100, 50, 101, 90},   {5, 5, 9, 7},
      {0, 0, 319, 199},   {319, 0, 0, 199},  {160, 100, 400, 150}, {160, 100, 300, 260},
      {-20, 100, 50, 80}, {-5, -5, 40, 30},  {150, 190, 170, 230}, {310, 5, 330, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drawnLine(c.x0, c.y0, c.x1, c.y1), modelLine(c.x0, c.y0, c.x1, c.y1))
        << "line " << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

}  // namespace
}  // namespace vex
