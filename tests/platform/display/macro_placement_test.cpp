// The strings the game places its objects with ("B M x,y", "TA a" after it) are read by a lean
// reader of their own: the same pen, pixels and faults as the full reader, for every place on,
// across and off the page, every angle form and from any pen, and for strings that only nearly
// have the form. A display with caching off reads every string with the full reader: the
// reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/error.h"

namespace vex {
namespace {

// A pen, a page and, when the string failed, where the reading stopped.
struct Outcome {
  PenState pen;
  std::vector<std::uint8_t> pixels;
  std::optional<std::size_t> failedAt;
};

Outcome drawAfter(const std::string& pen, const std::string& placement, Display::Caching caching) {
  Display display(caching);
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro(pen);
  Outcome outcome;
  try {
    display.drawMacro(placement);
  } catch (const IllegalFunctionCall& error) {
    outcome.failedAt = error.position().value_or(0);
  }
  display.drawMacro("C9 R3");  // the pen's place shows on the page too
  outcome.pen = display.pen();
  const auto pixels = display.pagePixels(0);
  outcome.pixels.assign(pixels.begin(), pixels.end());
  return outcome;
}

void expectAsFullReader(const std::string& pen, const std::string& placement) {
  const Outcome lean = drawAfter(pen, placement, Display::Caching::on);
  const Outcome full = drawAfter(pen, placement, Display::Caching::off);
  const std::string what = pen + " then \"" + placement + "\"";
  ASSERT_EQ(lean.failedAt, full.failedAt) << what;
  ASSERT_EQ(lean.pen.x256, full.pen.x256) << what;
  ASSERT_EQ(lean.pen.y256, full.pen.y256) << what;
  ASSERT_EQ(lean.pen.rotated, full.pen.rotated) << what;
  ASSERT_EQ(lean.pen.angle, full.pen.angle) << what;
  ASSERT_EQ(lean.pen.scale, full.pen.scale) << what;
  ASSERT_TRUE(lean.pixels == full.pixels) << what;
}

// A number as the game writes it: a blank or a minus, then the digits.
std::string gameNumber(int value) {
  char text[8];
  return std::string(text, static_cast<std::size_t>(writeIntegerText(value, text)));
}

class RandomPlacements {
 public:
  int between(int low, int high) { return std::uniform_int_distribution(low, high)(engine_); }

  // Scaled, turned or neither, with the pen off its pixel's corner by some fraction.
  std::string pen() {
    std::string text = between(0, 2) != 0 ? "S" + std::to_string(between(1, 40)) : "";
    if (between(0, 2) != 0) text += " TA" + std::to_string(between(-360, 360));
    return text + " BM" + std::to_string(between(-50, 370)) + "," +
           std::to_string(between(-50, 250)) + " B M+" + std::to_string(between(0, 9)) + ",-3";
  }

  // As the game builds it: places from far off one side to far off the other, with an angle
  // as a rock's or the ship's, or without one as a shot's.
  std::string gameForm() {
    std::string text = "B M" + gameNumber(place()) + "," + gameNumber(place());
    if (between(0, 3) != 0) text += "TA" + gameNumber(between(-360, 360));
    return text;
  }

  // The game's form with one thing changed that the lean reader leaves to the full one.
  std::string nearForm() {
    std::string text = gameForm();
    const auto at = static_cast<std::size_t>(between(0, static_cast<int>(text.size())));
    static const char* const changes[] = {" ", "\t", "-", "+", "0", "9", ",", "TA", "b", "x"};
    switch (between(0, 2)) {
      case 0:
        return text.insert(at, changes[between(0, 9)]);
      case 1:
        return text.erase(at, 1);
      default:
        return text.substr(0, at);
    }
  }

 private:
  int place() {
    switch (between(0, 3)) {
      case 0:
        return between(-1000, 1320);
      case 1:
        return between(-40, 40);  // across the top or left edge
      default:
        return between(160, 360);  // across the bottom or right edge
    }
  }

  std::mt19937 engine_{20261224};
};

TEST(MacroPlacement, TheGamesFormDrawsAsTheFullReaderFromAnyPen) {
  RandomPlacements random;
  for (int round = 0; round < 1500; ++round) {
    expectAsFullReader(random.pen(), random.gameForm());
  }
}

TEST(MacroPlacement, StringsThatNearlyHaveTheFormDrawOrFailAsTheFullReader) {
  RandomPlacements random;
  for (int round = 0; round < 1500; ++round) {
    expectAsFullReader(random.pen(), random.nearForm());
  }
}

// Every form the game writes, the limits of each number and the faults just beyond them.
TEST(MacroPlacement, EdgeCasesDrawOrFailAsTheFullReader) {
  const std::vector<std::string> placements = {
      "B M 0, 0",
      "B M 319, 199",
      "B M-1,-1",
      "B M 320, 200",
      "B M-1000, 1200",
      "B M 1320,-1000",
      "B M 160, 100TA 0",
      "B M 160, 100TA 360",
      "B M 160, 100TA-360",
      "B M 5, 5TA+90",
      "B M+3,-5",
      "B M-3, 5TA 45",
      "B M 32767, 32767",
      "B M-32767,-32767",
      "B M-32768, 0",
      "B M 32768, 0",
      "B M 99999, 0",
      "B M 000001, 0",
      "B M 00001, 0",
      "B M 1, 2TA 361",
      "B M 1, 2TA-361",
      "B M 1, 2TA",
      "B M 1,",
      "B M",
      "B M 1, 2TA 5 ",
      "B M 1, 2 TA 5",
      "B M -3, 5",
      "b m 1, 2",
      "B M 1, 2TB 5",
      "B M 1, 2X",
      "B M\t1, 2",
      "",
      "S4TA0B M 0, 100B M-5,+0TA 90",
  };
  for (const char* pen : {"", "S8 TA30 BM100,100 B M+1,-3", "S30 BM10,10"}) {
    for (const std::string& placement : placements) expectAsFullReader(pen, placement);
  }
}

}  // namespace
}  // namespace vex
