// A kept string of relative moves is drawn from the pixels it set before, shifted to where the
// pen stands: the same pixels and pen as a display without caching, which reads every string
// afresh, at any place, angle, scale and fraction of a pixel, on the page, across its edges or
// off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"

namespace vex {
namespace {

Display playScreen(Display::Caching caching) {
  Display display(caching);
  display.setScreenMode(7, 0, 0, 1);
  return display;
}

class RandomMacros {
 public:
  int between(int low, int high) { return std::uniform_int_distribution(low, high)(engine_); }

  // Sets the pen's scale, turn, colour and place, fractions of a pixel included; sometimes
  // leaves it unturned or unscaled.
  std::string pen() {
    std::string text = between(0, 4) != 0 ? "S" + std::to_string(between(1, 40)) : "";
    if (between(0, 3) != 0) text += " TA" + std::to_string(between(-360, 360));
    text += " C" + std::to_string(between(0, 15));
    text += " BM" + std::to_string(between(-80, 400)) + "," + std::to_string(between(-80, 280));
    if (between(0, 1) != 0) text += " B M+" + std::to_string(between(0, 9)) + ",-3";
    return text;
  }

  // Relative moves, prefixes, scale, turn and colour changes in any order.
  std::string shape() {
    std::string text;
    const int commands = between(1, 10);
    for (int i = 0; i < commands; ++i) text += command();
    return text;
  }

 private:
  std::string command() {
    switch (between(0, 9)) {
      case 0:
        return " B";
      case 1:
        return " N";
      case 2:
        return " S" + std::to_string(between(1, 60));
      case 3:
        return " TA" + std::to_string(between(0, 360));
      case 4:
        return " C" + std::to_string(between(0, 15));
      case 5:
        return std::string(" ") + "UDLR"[between(0, 3)] + std::to_string(between(0, 12));
      default:
        return " M" + signed_(between(-12, 12)) + "," + signed_(between(-12, 12));
    }
  }
  static std::string signed_(int value) {
    return (value < 0 ? "-" : "+") + std::to_string(std::abs(value));
  }

  std::mt19937 engine_{20261223};
};

void expectSamePen(const PenState& kept, const PenState& plain, const std::string& what) {
  ASSERT_EQ(kept.x256, plain.x256) << what;
  ASSERT_EQ(kept.y256, plain.y256) << what;
  ASSERT_EQ(kept.scale, plain.scale) << what;
  ASSERT_EQ(kept.rotated, plain.rotated) << what;
  ASSERT_EQ(kept.angle, plain.angle) << what;
  ASSERT_EQ(kept.colour, plain.colour) << what;
}

TEST(MacroStamps, KeptShapesDrawAsReadAfreshAnywhere) {
  RandomMacros random;
  std::vector<std::string> shapes = {
      "S10 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3",
      "S30 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3",
      "S2 C6 NU1 ND1 NL1 NR1",
      "M+4,+3 M+4,-3 BM-2,-3 NL30",
  };
  // Few enough shapes at a time for the display to keep them all beside the pen strings.
  shapes.resize(6);
  Display kept = playScreen(Display::Caching::on);
  Display plain = playScreen(Display::Caching::off);
  for (int round = 0; round < 3000; ++round) {
    if (round % 250 == 0) {
      shapes[4] = random.shape();
      shapes[5] = random.shape();
    }
    const std::string pen = random.pen();
    const std::string& shape = shapes[static_cast<std::size_t>(random.between(0, 5))];
    const std::string what = pen + " then " + shape;
    for (Display* display : {&kept, &plain}) {
      display->clearScreen();
      display->drawMacro(pen);
      display->drawMacro(shape);
    }
    expectSamePen(kept.pen(), plain.pen(), what);
    ASSERT_TRUE(std::ranges::equal(kept.pagePixels(0), plain.pagePixels(0))) << what;
  }
}

// A number as the game writes it: a blank or a minus, then the digits.
std::string gameNumber(int value) {
  char text[8];
  return std::string(text, static_cast<std::size_t>(writeIntegerText(value, text)));
}

// A rock as the game draws it, at every third angle and each size, wholly on the page, across
// each side and corner and wholly off it (a place left of the page is a move from the pen, by
// the sign rule, as in the game).
TEST(MacroStamps, RocksAtEveryAngleAcrossEveryEdgeDrawAsReadAfresh) {
  const std::vector<std::pair<int, int>> places = {
      {160, 100}, {-30, 100}, {2, 60},    {8, 180},  {318, 140}, {345, 20},   {100, -25},
      {200, 4},   {60, 196},  {250, 222}, {-12, -9}, {331, 207}, {500, -300},
  };
  Display kept = playScreen(Display::Caching::on);
  Display plain = playScreen(Display::Caching::off);
  for (int size : {10, 20, 30}) {
    const std::string shape =
        "S" + std::to_string(size) + " C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3";
    for (int angle = 0; angle <= 360; angle += 3) {
      for (const auto& [x, y] : places) {
        const std::string place =
            "B M" + gameNumber(x) + "," + gameNumber(y) + "TA" + gameNumber(angle);
        for (Display* display : {&kept, &plain}) {
          display->clearScreen();
          display->drawMacro(place);
          display->drawMacro(shape);
        }
        const std::string what = place + " then " + shape;
        expectSamePen(kept.pen(), plain.pen(), what);
        ASSERT_TRUE(std::ranges::equal(kept.pagePixels(0), plain.pagePixels(0))) << what;
      }
    }
  }
}

// Drawn over what a page already holds, in several colours, the later pixel wins as it does when
// the lines are drawn one by one.
TEST(MacroStamps, OverlappingColoursKeepTheirOrder) {
  const std::string shape = "C4 R9 C9 BL5 U6 C2 ND9 BR2 M-7,+7";
  Display kept = playScreen(Display::Caching::on);
  Display plain = playScreen(Display::Caching::off);
  for (int x = -12; x <= 330; x += 3) {
    const std::string pen = "TA30 S5 C1 BM" + std::to_string(x) + "," + std::to_string(x % 210);
    for (Display* display : {&kept, &plain}) {
      display->clearScreen();
      display->drawMacro("C7 BM0,0 M319,199 BM319,0 M0,199");
      display->drawMacro(pen);
      display->drawMacro(shape);
    }
    expectSamePen(kept.pen(), plain.pen(), pen);
    ASSERT_TRUE(std::ranges::equal(kept.pagePixels(0), plain.pagePixels(0))) << pen;
  }
}

}  // namespace
}  // namespace vex
