// The macro-string interpreter: moves, scale and rotation rounding, lines, clipping, fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "display_test_support.h"
#include "platform/display/display.h"
#include "platform/error.h"

namespace vex {
namespace {

using testing::activePixel;
using testing::countNonZero;

// The tests count on this start: a 320x200 page of zeros, colour 15, no turn, and the pen in the
// middle of pixel (160, 100). Counting non-zero pixels works as a check of what was drawn because
// the page begins empty.
Display playScreen() {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  return display;
}

// Scale counts in quarters, so S2 makes a move of 1 into 1 * 2 / 4 = 0 pixels. All four lines
// therefore have no length and set just the pen's own pixel. The pen is held in 1/256 pixel, and
// an absolute move puts it at the pixel's middle, hence the 128.
TEST(Macro, ShotStringSetsOnlyItsPixel) {
  Display display = playScreen();
  display.drawMacro("B M 100, 50");
  display.drawMacro("S2 C6 NU1 ND1 NL1 NR1");
  EXPECT_EQ(activePixel(display, 100, 50), 6);
  EXPECT_EQ(countNonZero(display, 0), 1);
  EXPECT_EQ(display.pen().x256, 100 * 256 + 128);
  EXPECT_EQ(display.pen().y256, 50 * 256 + 128);
}

TEST(Macro, TurnedRightMoveReachesRow42NotRow41) {
  Display display = playScreen();
  display.drawMacro("B M 100, 50 TA 90 R 10");
  for (int y = 42; y <= 50; ++y) EXPECT_EQ(activePixel(display, 100, y), 15) << "row " << y;
  EXPECT_EQ(activePixel(display, 100, 41), 0);
  EXPECT_EQ(countNonZero(display, 0), 9);
  EXPECT_EQ(display.pen().y256, 50 * 256 + 128 - 2130);  // 10 x 213/256 in 1/256 pixel
}

TEST(Macro, SignOnFirstNumberMakesTheMoveRelativeFromThePen) {
  Display display = playScreen();
  display.drawMacro("B M-1, 57");
  EXPECT_EQ(display.pen().pixelX(), 159);
  EXPECT_EQ(display.pen().pixelY(), 157);

  // Under scale 8 and a quarter turn, from the reset pen (160.5, 100.5).
  display.clearScreen();
  display.drawMacro("S8 TA 90");
  display.drawMacro("B M-1, 57");
  // S8 doubles the move to (-2, 114). The turn carries the downward part to the right, stretched
  // by 256/213: 114 * 256 * 256 / 213 rounds to 35076. The leftward part becomes 2 * 213 = 426
  // downward.
  EXPECT_EQ(display.pen().x256, 160 * 256 + 128 + 35076);
  EXPECT_EQ(display.pen().y256, 100 * 256 + 128 + 426);
}

// The sign of the first number alone decides between relative and absolute. An absolute move
// ignores scale and turn, so S8 and TA 270 leave the target at (160, -3).
TEST(Macro, SignOnlyOnSecondNumberIsStillAbsolute) {
  Display display = playScreen();
  display.drawMacro("S8 TA 270 B M 160,-3");
  EXPECT_EQ(display.pen().x256, 160 * 256 + 128);
  EXPECT_EQ(display.pen().y256, -3 * 256 + 128);
  // -3 * 256 + 128 is -640, or -2.5 pixels. The pixel is found by rounding down; rounding toward
  // zero would give -2.
  EXPECT_EQ(display.pen().pixelY(), -3);
}

struct RoundingCase {
  std::string moves;  // after a blind absolute move to (100, 100)
  int dx256;
  int dy256;
};

TEST(Macro, ScaleTruncatesAndRotationRoundsToA256thPixel) {
  // Scaling comes first and drops the fraction of a pixel toward zero: 3 * 10 / 4 = 7.5 gives 7,
  // and -3 gives -7. The turn then rounds to the nearest 1/256: at 45 degrees, 2560 * 0.7071 gives
  // 1810 across and 2130 * 0.7071 gives 1506 up.
  const RoundingCase cases[] = {
      {"S10 BR3", 7 * 256, 0},   {"S10 BR-3", -7 * 256, 0},  {"S2 BR1", 0, 0},
      {"S3 BD1", 0, 0},          {"S4 BL5", -5 * 256, 0},    {"TA 90 BR 10", 0, -2130},
      {"TA 90 BU 8", -2461, 0},  {"TA 180 BR 10", -2560, 0}, {"TA 45 BR 10", 1810, -1506},
      {"TA -90 BR 10", 0, 2130}, {"TA 360 BD 3", 0, 768},    {"TA 30 S8 BR 4", 1774, -852},
      {"BM+3,-4", 768, -1024},
  };
  for (const RoundingCase& c : cases) {
    // A fresh display for each case, since scale and turn would otherwise carry over into the next
    // one.
    Display display = playScreen();
    display.drawMacro("BM100,100 " + c.moves);
    EXPECT_EQ(display.pen().x256 - (100 * 256 + 128), c.dx256) << c.moves;
    EXPECT_EQ(display.pen().y256 - (100 * 256 + 128), c.dy256) << c.moves;
  }
}

TEST(Macro, UnturnedMovesKeepTheFractions) {
  Display display = playScreen();
  display.drawMacro("BM 10,10 TA 45 BR 1");
  // The turned move adds 181 to the middle's 128, which leaves a fraction of 309 - 256 = 53. A
  // later unturned move adds whole pixels and so keeps it; the absolute move at the end sets it
  // back to 128.
  const int fractionX = display.pen().x256 & 255;
  display.drawMacro("TA 0");
  display.drawMacro("BR 3");
  EXPECT_EQ(display.pen().x256 & 255, fractionX);
  display.drawMacro("BM 20,20");
  EXPECT_EQ(display.pen().x256, 20 * 256 + 128);
}

TEST(Macro, ShipAtTheCentreHeadingUpIsAFilledTriangle) {
  Display display = playScreen();
  display.drawMacro("B M 160, 100TA 270");
  // Signs matter even before a zero: M-0,-2 is relative, where M0,-2 would go to column 0. At TA
  // 270 the pen first moves down to the middle of the base, row 105, and the lines pass (165,
  // 105), the tip at (160, 95) and (155, 105). BM-2,+0 then lifts the pen to row 102, off the
  // outline, because a fill started on its border colour paints nothing.
  display.drawMacro("S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3");
  const std::pair<int, int> inside[] = {{160, 95},  {160, 100}, {158, 103}, {165, 105},
                                        {155, 105}, {160, 105}, {162, 104}};
  const std::pair<int, int> outside[] = {{160, 94},  {166, 105}, {154, 105},
                                         {160, 106}, {157, 97},  {163, 97}};
  for (auto [x, y] : inside) EXPECT_EQ(activePixel(display, x, y), 3) << x << "," << y;
  for (auto [x, y] : outside) EXPECT_EQ(activePixel(display, x, y), 0) << x << "," << y;
  EXPECT_EQ(display.pen().colour, 3);
}

TEST(Macro, LineIncludesBothEndPoints) {
  Display display = playScreen();
  display.drawMacro("BM10,10 M20,15");
  EXPECT_EQ(activePixel(display, 10, 10), 15);
  EXPECT_EQ(activePixel(display, 20, 15), 15);
  EXPECT_EQ(countNonZero(display, 0), 11);
  // A line to the pen's own place still sets one pixel, so the count goes from 11 to 12.
  display.drawMacro("BM50,50 M50,50");
  EXPECT_EQ(countNonZero(display, 0), 12);
}

struct StepCase {
  std::string macro;
  int pixels;  // one per step along the major axis, both ends included
};

TEST(Macro, LineHasOnePixelPerStepAlongItsLongerAxis) {
  // The count is the larger of the two distances plus one: from (5, 5) to (12, 40) that is 35 + 1
  // = 36. Swapped axes and reversed ends must give the same count.
  const StepCase cases[] = {
      {"BM5,5 M12,40", 36}, {"BM5,5 M40,12", 36}, {"BM30,2 M2,9", 29},
      {"BM2,9 M30,2", 29},  {"BM7,7 M7,7", 1},
  };
  for (const StepCase& c : cases) {
    Display display = playScreen();
    display.drawMacro(c.macro);
    EXPECT_EQ(countNonZero(display, 0), c.pixels) << c.macro;
  }
}

// The expected pixels are a sample, mostly the ends of the visible part; pixelsSet covers the
// rest, since a wrapped pixel elsewhere would raise the count.
struct ClipCase {
  std::string macro;
  int pixelsSet;
  std::vector<std::pair<int, int>> expected;
};

TEST(Macro, LinesAreClippedAtEveryEdgeAndNeverWrap) {
  // In the longest case the first relative move ends at (0, 0) after crossing the page's diagonal,
  // which sets 200 pixels, and the second leaves the page from there. In the last case the line
  // passes (320, 0), just outside the corner, so its first visible pixel is (319, 1).
  const ClipCase cases[] = {
      {"BM5,100 M-15,+0", 6, {{0, 100}, {5, 100}}},  // a leading sign makes it relative
      {"BM319,50 M330,50", 1, {{319, 50}}},
      {"BM100,-5 M100,5", 6, {{100, 0}, {100, 5}}},
      {"BM100,195 M100,210", 5, {{100, 195}, {100, 199}}},
      {"BM100,-50 M150,-10", 0, {}},
      {"BM400,100 M500,100", 0, {}},
      {"BM100,300 M100,400", 0, {}},
      {"BM100,-300 M100,-200", 0, {}},
      {"BM5,5 M-10,-10", 6, {{0, 0}, {5, 5}}},
      {"BM 32767,32767 M-32767,-32767 M-32767,-32767", 200, {{0, 0}, {199, 199}}},
      {"BM330,-10 M-340,+340", 199, {{319, 1}, {121, 199}}},
  };
  for (const ClipCase& c : cases) {
    Display display = playScreen();
    display.drawMacro(c.macro);
    EXPECT_EQ(countNonZero(display, 0), c.pixelsSet) << c.macro;
    for (auto [x, y] : c.expected) EXPECT_EQ(activePixel(display, x, y), 15) << c.macro;
  }
}

TEST(Macro, PenFarOffThePageStaysSafe) {
  Display display = playScreen();
  // Each move is 32767 * 255 / 4 = 2088896 pixels before the turn. In 1/256 pixel, plain adding
  // would take the horizontal place past a signed 32-bit number within three strings. The absolute
  // move afterwards must still bring the pen back exactly.
  for (int i = 0; i < 2000; ++i) display.drawMacro("S255 TA 45 R32767 D32767");
  display.drawMacro("BM 5,5 M 5,5");
  EXPECT_EQ(activePixel(display, 5, 5), 15);
}

TEST(Macro, BlanksAndTabsAreSkippedEvenInsideNumbers) {
  Display display = playScreen();
  display.drawMacro("B M 1 0 0,5 0");
  EXPECT_EQ(display.pen().pixelX(), 100);
  EXPECT_EQ(display.pen().pixelY(), 50);
  // A blank may also part a sign from its digits or the T from its A. The move comes before the
  // turn in the string, so it is still unturned: (100, 50) goes to (101, 48).
  display.drawMacro("\tC 1\t2 B\tM + 1 ,\t- 2  T A 4 5");
  EXPECT_EQ(display.pen().colour, 12);
  EXPECT_EQ(display.pen().pixelX(), 101);
  EXPECT_EQ(display.pen().pixelY(), 48);
  EXPECT_EQ(display.pen().angle, 45);
}

TEST(Macro, LowerCaseCommandsReadAsCapitals) {
  Display display = playScreen();
  display.drawMacro("c4 bm10,10 r2 ta 90 s4 bu1");
  EXPECT_EQ(activePixel(display, 12, 10), 4);
  EXPECT_EQ(display.pen().angle, 90);
}

TEST(Macro, MoveWithoutANumberMovesOne) {
  Display display = playScreen();
  // B covers just the next move, so each one needs its own; a zero pixel count shows that none of
  // them drew.
  display.drawMacro("BM10,10 BR BD BL BU BR BD");
  EXPECT_EQ(display.pen().pixelX(), 11);
  EXPECT_EQ(display.pen().pixelY(), 11);
  EXPECT_EQ(countNonZero(display, 0), 0);
}

// A B or N with no move after it is dropped at the end of its string. Otherwise M12,10 would draw
// nothing, and the pen would return to column 12 after M14,10.
TEST(Macro, PrefixesEndWithTheirString) {
  Display display = playScreen();
  display.drawMacro("BM10,10 B");
  display.drawMacro("M12,10");
  EXPECT_EQ(countNonZero(display, 0), 3);
  display.drawMacro("N");
  display.drawMacro("M14,10");
  EXPECT_EQ(display.pen().pixelX(), 14);
}

TEST(Macro, PenStateCarriesFromOneStringToTheNext) {
  Display display = playScreen();
  display.drawMacro("S8 C5");
  display.drawMacro("TA 90");
  display.drawMacro("BM100,100 R2");  // 4 pixels up, drawn in colour 5
  EXPECT_EQ(activePixel(display, 100, 97), 5);
  EXPECT_EQ(activePixel(display, 100, 100), 5);
}

// The pen is compared in 1/256 pixel because a return to the right pixel alone would lose the
// fraction left by the turned move, and later relative moves would drift.
TEST(Macro, NReturnsThePenFractionsIncluded) {
  Display display = playScreen();
  display.drawMacro("BM 30,30 TA 33 BR 1");
  const PenState before = display.pen();
  display.drawMacro("NR 7 NU 5");
  EXPECT_EQ(display.pen().x256, before.x256);
  EXPECT_EQ(display.pen().y256, before.y256);
  EXPECT_GT(countNonZero(display, 0), 0);
}

TEST(Macro, SameAngleGivesTheSameBitsWhateverCameBefore) {
  Display fresh = playScreen();
  Display used = playScreen();
  // TA replaces the angle and does not add to it, so turns made earlier must leave no rounding
  // behind in the next one.
  used.drawMacro("TA 17 BR 5 TA 270 BU 3");
  used.clearScreen();
  for (Display* display : {&fresh, &used}) {
    display->drawMacro("B M 100, 45TA 33");
    display->drawMacro("S 20 C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3");
  }
  EXPECT_TRUE(std::equal(fresh.pagePixels(0).begin(), fresh.pagePixels(0).end(),
                         used.pagePixels(0).begin()));
  EXPECT_EQ(fresh.pen().x256, used.pen().x256);
}

TEST(Fill, OnBorderColourOrOffThePagePaintsNothing) {
  Display display = playScreen();
  display.drawMacro("C3 BM10,10 M20,10");
  const int before = countNonZero(display, 0);
  display.drawMacro("BM15,10 P3,3");
  EXPECT_EQ(countNonZero(display, 0), before);
  // Column -5 needs two moves, because a minus on the first number would make a single move
  // relative to the pen.
  display.drawMacro("C5 BM0,50 BM-5,+0 P3,3");
  display.drawMacro("BM50,250 P3,3");
  EXPECT_EQ(countNonZero(display, 0), before);
  // P leaves its paint colour as the pen's colour, even when it paints nothing: the last C command
  // set 5.
  EXPECT_EQ(display.pen().colour, 3);
}

TEST(Fill, ShapeTouchingThePageBorderFillsUpToTheBorder) {
  Display display = playScreen();
  // Two lines close off the corner, and the page's top and left edges serve as the other two
  // sides. With the lines included, the filled block is 21 by 11 pixels.
  display.drawMacro("C3 BM0,10 M20,10 M20,0");
  display.drawMacro("BM5,5 P3,3");
  for (int y = 0; y <= 10; ++y) {
    for (int x = 0; x <= 20; ++x) EXPECT_EQ(activePixel(display, x, y), 3) << x << "," << y;
  }
  EXPECT_EQ(activePixel(display, 21, 5), 0);
  EXPECT_EQ(activePixel(display, 5, 11), 0);
  EXPECT_EQ(countNonZero(display, 0), 21 * 11);
}

// Only the border colour stops a fill. The line in colour 4 is painted over like empty page, so
// the paint reaches both halves of the box.
TEST(Fill, PaintOtherThanBorderCrossesEarlierPaint) {
  Display display = playScreen();
  display.drawMacro("C3 BM10,10 M30,10 M30,30 M10,30 M10,10");
  display.drawMacro("C4 BM20,11 M20,29");  // splits the box, but is no border
  display.drawMacro("BM12,20 P2,3");
  EXPECT_EQ(activePixel(display, 15, 20), 2);
  EXPECT_EQ(activePixel(display, 20, 20), 2);
  EXPECT_EQ(activePixel(display, 25, 20), 2);
  EXPECT_EQ(activePixel(display, 10, 20), 3);
  EXPECT_EQ(activePixel(display, 5, 20), 0);
}

TEST(Fill, EmptyPageFillsWhole) {
  Display display = playScreen();
  display.drawMacro("BM5,5 P4,3");
  EXPECT_EQ(countNonZero(display, 0), 320 * 200);
  EXPECT_EQ(activePixel(display, 319, 199), 4);
}

// Walls every other row (or column), open at alternate ends: one corridor through the whole
// page, tens of thousands of pixels long, which would exhaust the stack of a recursive fill.
std::string serpentineWalls(bool horizontal) {
  std::string macro = "C3";
  const int lines = horizontal ? 100 : 160;
  // One pixel shorter than the page, which leaves the opening in each wall.
  const int length = horizontal ? 319 : 199;
  for (int i = 0; i < lines; ++i) {
    const int at = 2 * i + 1;
    // Even walls cover 0 to length - 1 and are open at the far end; odd walls start at 1 and are
    // open at 0. The corridor must therefore run the whole way along before each turn.
    const int from = i % 2 == 0 ? 0 : 1;
    const int to = from + length - 1;
    macro += horizontal ? " BM" + std::to_string(from) + "," + std::to_string(at) + " M" +
                              std::to_string(to) + "," + std::to_string(at)
                        : " BM" + std::to_string(at) + "," + std::to_string(from) + " M" +
                              std::to_string(at) + "," + std::to_string(to);
  }
  return macro;
}

TEST(Fill, MazeThatWouldOverflowARecursiveFillIsFilledWhole) {
  for (bool horizontal : {true, false}) {
    Display display = playScreen();
    display.drawMacro(serpentineWalls(horizontal));
    const int walls = countNonZero(display, 0);
    display.drawMacro("BM0,0 P5,3");
    EXPECT_EQ(countNonZero(display, 0), 320 * 200) << "horizontal " << horizontal;
    // A full page alone does not show that the walls survived, so the pixels still in colour 3 are
    // counted against those drawn.
    int walled = 0;
    for (std::uint8_t p : display.pagePixels(0)) walled += p == 3 ? 1 : 0;
    EXPECT_EQ(walled, walls) << "horizontal " << horizontal;
  }
}

TEST(Fill, CheckerOfOneByOneCellsFillsOnlyTheStartCell) {
  Display display = playScreen();
  // Lines on every even row and column leave open just the pixels with odd x and y. All eight
  // neighbours of such a pixel are border, so the fill must end after one pixel.
  std::string macro = "C3";
  for (int y = 0; y < 40; y += 2)
    macro += " BM0," + std::to_string(y) + " M39," + std::to_string(y);
  for (int x = 0; x < 40; x += 2)
    macro += " BM" + std::to_string(x) + ",0 M" + std::to_string(x) + ",39";
  display.drawMacro(macro);
  display.drawMacro("BM5,5 P6,3");
  EXPECT_EQ(activePixel(display, 5, 5), 6);
  EXPECT_EQ(activePixel(display, 7, 5), 0);
  EXPECT_EQ(activePixel(display, 5, 7), 0);
}

TEST(Macro, TwoColourModeDrawsInColourOne) {
  Display display;
  // This mode is 640 pixels wide, so columns 600 to 639 give 40 pixels. No C command is given:
  // colour 1 is the pen's colour from the start.
  display.setScreenMode(2);
  display.drawMacro("BM600,10 M639,10");
  EXPECT_EQ(activePixel(display, 639, 10), 1);
  EXPECT_EQ(countNonZero(display, 0), 40);
  EXPECT_EQ(display.colourOf(1), (Rgb{0xFF, 0xFF, 0xFF}));
}

// A display with caching off reads every string afresh: the reference for strings the display
// has kept.
TEST(KeptMacros, StringsDrawnAgainDrawAsWhenFirstRead) {
  std::vector<std::string> sequence;
  // The second and third rounds repeat the strings of the first, so they can be drawn from what
  // was kept.
  for (int round = 0; round < 3; ++round) {
    for (int rock = 0; rock < 24; ++rock) {
      sequence.push_back("B M " + std::to_string(13 * rock % 320) + "," +
                         std::to_string(7 * rock % 200) + "TA " + std::to_string(15 * rock));
      // The 24 rocks share three shape strings, so each is drawn at eight angles and places within
      // a round. A kept shape must follow the current pen and not the one it was first read with.
      sequence.push_back("S " + std::to_string(10 + 10 * (rock % 3)) +
                         " C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3");
    }
    sequence.push_back("B M 160, 100TA 270");
    sequence.push_back("S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3");
    sequence.push_back("S2 C6 NU1 ND1 NL1 NR1");
  }
  Display kept = playScreen();
  Display plain(Display::Caching::off);
  plain.setScreenMode(7, 0, 0, 1);
  // The page is not cleared between strings, so differences would pile up. Comparing after each
  // string stops at the first one that differs and names it.
  for (const std::string& macro : sequence) {
    kept.drawMacro(macro);
    plain.drawMacro(macro);
    ASSERT_EQ(kept.pen().x256, plain.pen().x256) << macro;
    ASSERT_EQ(kept.pen().y256, plain.pen().y256) << macro;
    ASSERT_EQ(kept.pen().angle, plain.pen().angle) << macro;
    ASSERT_TRUE(std::ranges::equal(kept.pagePixels(0), plain.pagePixels(0))) << macro;
  }
}

TEST(KeptMacros, AStringThatFailsDrawsUpToItsFaultEveryTime) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    Display display = playScreen();
    display.drawMacro("BM10,10");
    // A string is carried out as it is read: the line from 10 to 15 is on the page before X raises
    // the error. The second call on the same display must fail too, whatever was kept from the
    // first.
    EXPECT_THROW(display.drawMacro("C4 R5 X"), IllegalFunctionCall);
    EXPECT_EQ(activePixel(display, 15, 10), 4) << "the line before the bad letter is drawn";
    EXPECT_THROW(display.drawMacro("C4 R5 X"), IllegalFunctionCall) << "and it fails again";
  }
}

// C5 is valid in the first mode but not in the two-colour one. What was kept from the first
// drawing must not stand in for checking the colour under the new mode.
TEST(KeptMacros, AModeChangeReadsTheColoursAgain) {
  Display display = playScreen();
  display.drawMacro("C5 R1");
  display.setScreenMode(2);
  EXPECT_THROW(display.drawMacro("C5 R1"), IllegalFunctionCall);
}

}  // namespace
}  // namespace vex
