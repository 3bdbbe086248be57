// Text output, number formats, modes and pages of the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "display_test_support.h"
#include "platform/display/display.h"

namespace vex {
namespace {

using testing::activePixel;
using testing::countNonZero;
using testing::pixelAt;
using testing::rowText;

// Leaves the cursor just after the text, because the false argument adds no line end. The tests
// can therefore fill row 24 or 25 this way without causing a scroll.
void printAt(Display& display, int row, int column, std::string_view text) {
  display.setTextCursor(row, column);
  display.printText(text, false);
}

TEST(TextOutput, LineEndOnRow24ScrollsRowsOneTo24AndKeepsRow25) {
  Display display;
  printAt(display, 1, 1, "first");
  printAt(display, 2, 1, "second");
  printAt(display, 25, 1, "bottom");
  display.setTextCursor(24, 5);
  // The X is written on row 24 first and the line end scrolls afterwards, so it is found on row
  // 23. "first" is pushed off the top and "second" takes its place on row 1.
  display.printText("X", true);

  EXPECT_EQ(rowText(display, 0, 1, 1, 6), "second");
  EXPECT_EQ(rowText(display, 0, 23, 5, 5), "X");
  // The last two arguments are the first and last column, both included, so 1 to 80 reads a full
  // row of 80 characters.
  EXPECT_EQ(rowText(display, 0, 24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(rowText(display, 0, 25, 1, 6), "bottom");
  EXPECT_EQ(display.cursorRow(), 24);
  EXPECT_EQ(display.cursorColumn(), 1);
}

// The other side of the scroll limit: from row 23 there is still a row to move down to, so "first"
// must stay on row 1.
TEST(TextOutput, LineEndOnRow23OnlyMovesTheCursor) {
  Display display;
  printAt(display, 1, 1, "first");
  display.setTextCursor(23, 5);
  display.printText("X", true);

  EXPECT_EQ(rowText(display, 0, 1, 1, 5), "first");
  EXPECT_EQ(rowText(display, 0, 23, 5, 5), "X");
  EXPECT_EQ(display.cursorRow(), 24);
  EXPECT_EQ(display.cursorColumn(), 1);
}

TEST(TextOutput, ScrollInGraphicsModeMovesPixelBandsAndLeavesRow25) {
  Display display;
  // Cells are 8 by 8 pixels, so row r covers y from (r - 1) * 8 to r * 8 - 1. Row 24 is y 184 to
  // 191 and row 25 is y 192 to 199.
  display.setScreenMode(7, 0, 0, 1);
  printAt(display, 2, 1, "\xDB");  // full block: all 64 pixels of the cell
  printAt(display, 25, 1, "\xDB");
  printAt(display, 24, 2, "\xDB");
  display.setTextCursor(24, 10);
  // An empty text with a line end prints no character and only ends the line, which is enough to
  // scroll from row 24.
  display.printText("", true);

  EXPECT_EQ(activePixel(display, 0, 0), 15);  // row 2's block is now on row 1
  EXPECT_EQ(activePixel(display, 0, 8), 0);
  EXPECT_EQ(activePixel(display, 8, 184), 0);   // row 24 became background
  EXPECT_EQ(activePixel(display, 8, 176), 15);  // ...after moving to row 23
  EXPECT_EQ(activePixel(display, 0, 199), 15);  // row 25 stays
  EXPECT_EQ(display.cell(0, 25, 1).code, 0xDB);
}

TEST(TextOutput, BlankedRowTakesTheBackgroundColour) {
  Display display;
  display.setTextColour(3, 1);
  display.setTextCursor(24, 1);
  display.printText("", true);
  // Nothing was ever printed in column 40, so its background of 1 can only come from the scroll
  // filling the new row.
  EXPECT_EQ(display.cell(0, 24, 40).background, 1);
  EXPECT_EQ(activePixel(display, 300, 190), 1);
}

// Filling column 80 must not move the cursor down by itself. If it did, the line end would add a
// second step and the cursor would finish on row 7.
TEST(TextOutput, DotInColumn80ThenLineEndMovesDownOneRow) {
  Display display;
  display.setTextCursor(5, 80);
  display.printText(".", true);
  EXPECT_EQ(display.cell(0, 5, 80).code, '.');
  EXPECT_EQ(display.cursorRow(), 6);
  EXPECT_EQ(display.cursorColumn(), 1);
}

// After column 80 is filled, the move to the next row waits for the next character. The x then
// takes row 6, column 1 and leaves the cursor in column 2.
TEST(TextOutput, CharacterAfterTheLastColumnStartsTheNextRow) {
  Display display;
  display.setTextCursor(5, 80);
  display.printText(".", false);
  display.printText("", false);  // an empty item does not move the cursor on
  display.printText("x", false);
  EXPECT_EQ(display.cell(0, 6, 1).code, 'x');
  EXPECT_EQ(display.cursorRow(), 6);
  EXPECT_EQ(display.cursorColumn(), 2);
}

struct ItemWrapCase {
  int column;
  std::string text;
  int firstRow;  // where the item's first character lands
  int firstColumn;
};

// An item fits when column + length - 1 is at most 80: from column 78, three characters end at 80
// and four would end at 81. Starting in column 1 is the exception, since a new row would give no
// more room.
TEST(TextOutput, ItemThatDoesNotFitStartsOnANewRowUnlessInColumnOne) {
  const ItemWrapCase cases[] = {
      {78, "abc", 3, 78},               // exactly fits
      {78, "abcd", 4, 1},               // one too many
      {1, std::string(85, 'z'), 3, 1},  // longer than a row: no line end first
      {80, "a", 3, 80},
      {80, "ab", 4, 1},
  };
  for (const ItemWrapCase& c : cases) {
    Display display;
    display.setTextCursor(3, c.column);
    display.printText(c.text, false);
    EXPECT_EQ(display.cell(0, c.firstRow, c.firstColumn).code, static_cast<std::uint8_t>(c.text[0]))
        << "column " << c.column << " text length " << c.text.size();
    // An item that moved must have moved whole, so the cell where it would have started is still
    // blank.
    if (c.firstRow == 4) {
      EXPECT_EQ(display.cell(0, 3, c.column).code, ' ') << "column " << c.column;
    }
  }
}

TEST(TextOutput, NumberIsOneItemForTheWrapRule) {
  Display display;
  display.setTextCursor(3, 76);
  // The digits alone would just fit in columns 76 to 80. The number moves only because its sign
  // position and trailing blank count towards the length.
  display.printNumber(12345);  // ' 12345 ' needs 7 columns, 5 are left
  EXPECT_EQ(rowText(display, 0, 4, 1, 7), " 12345 ");
  EXPECT_EQ(rowText(display, 0, 3, 76, 80), "     ");
}

// The expected text depends on the test that uses it: with a trailing blank, without one, or
// fitted to a two-position format.
struct FreeFormatCase {
  long value;
  std::string printed;
};

TEST(NumberFormats, FreeFormatIsSignPositionDigitsAndOneBlank) {
  const FreeFormatCase cases[] = {
      {0, " 0 "},         {-5, "-5 "},        {-32768, "-32768 "},
      {32767, " 32767 "}, {12300, " 12300 "}, {100000, " 100000 "},
  };
  for (const FreeFormatCase& c : cases) {
    Display display;
    display.setTextCursor(1, 1);
    display.printNumber(c.value);
    const int length = static_cast<int>(c.printed.size());
    EXPECT_EQ(rowText(display, 0, 1, 1, length), c.printed) << "value " << c.value;
    // Printing starts in column 1, so the cursor ends at length + 1: "-5 " takes three columns and
    // leaves it in column 4.
    EXPECT_EQ(display.cursorColumn(), length + 1) << "value " << c.value;
    EXPECT_EQ(display.cursorRow(), 1) << "value " << c.value;
  }
}

TEST(NumberFormats, IntegerTextHasNoTrailingBlank) {
  // The last two rows need a 64-bit long. LONG_MIN is there because its negation does not fit in a
  // long, so its digits cannot be had by simply changing the sign.
  const FreeFormatCase cases[] = {
      {160, " 160"},
      {45, " 45"},
      {0, " 0"},
      {-3, "-3"},
      {-32768, "-32768"},
      {LONG_MIN, "-9223372036854775808"},
      {LONG_MAX, " 9223372036854775807"},
  };
  for (const FreeFormatCase& c : cases) {
    char out[32];
    const int length = writeIntegerText(c.value, out);
    // The string is built from the returned length, so the check does not depend on a terminator
    // in the buffer.
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.printed) << c.value;
  }
}

TEST(NumberFormats, IntegerTextIsTheSignPositionThenTheDecimalDigits) {
  // Steps by 1 near zero and by 7 further out, to keep the loop short. From -70000 the steps of 7
  // land on -10010 and then -10003, every value from there to 10010 is tried, and steps of 7 lead
  // on to 70000.
  for (long value = -70000; value <= 70000; value += value > -10010 && value < 10010 ? 1 : 7) {
    char out[32];
    const int length = writeIntegerText(value, out);
    const std::string digits = std::to_string(value < 0 ? -value : value);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), (value < 0 ? "-" : " ") + digits);
  }
}

// A minus sign uses one of the two positions, so -9 fits and -10 does not. A number that is too
// long is printed in full behind a percent sign, not cut.
TEST(NumberFormats, TwoPositionFormatRightAlignsOrOverflowsWithPercent) {
  const FreeFormatCase cases[] = {
      {7, " 7"},     {-3, "-3"}, {9, " 9"},  {99, "99"},        {100, "%100"},
      {-10, "%-10"}, {0, " 0"},  {-9, "-9"}, {12345, "%12345"},
  };
  for (const FreeFormatCase& c : cases) {
    Display display;
    display.setTextCursor(23, 37);
    display.printFormatted("##", c.value);
    const int length = static_cast<int>(c.printed.size());
    // The last column is included, so a two-character result starting in column 37 ends in column
    // 38, which is 36 + 2.
    EXPECT_EQ(rowText(display, 0, 23, 37, 36 + length), c.printed) << "value " << c.value;
    EXPECT_EQ(display.cursorRow(), 24) << "value " << c.value;  // then a line end
    EXPECT_EQ(display.cursorColumn(), 1) << "value " << c.value;
  }
}

TEST(TextOutput, GraphicsModeCellReplacesAll64PixelsInForegroundAndColourZero) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  // Draws both diagonals of the first cell in colour 4. Any of it showing through the letter would
  // fail the check that each pixel is 0 or 15.
  display.drawMacro("C4 BM0,0 M7,7 BM7,0 M0,7");
  printAt(display, 1, 1, "A");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int p = activePixel(display, x, y);
      EXPECT_TRUE(p == 0 || p == 15) << x << "," << y << " is " << p;
    }
  }
  EXPECT_EQ(display.cell(0, 1, 1), (TextCell{'A', 15, 0}));
  EXPECT_EQ(activePixel(display, 3, 0), 15);  // the A's apex
}

TEST(TextOutput, Code21IsDrawnNotTreatedAsControl) {
  Display display;
  display.setTextCursor(2, 2);
  display.printText("\x15", false);
  EXPECT_EQ(display.cell(0, 2, 2).code, 21);
  EXPECT_EQ(display.cursorColumn(), 3);
}

TEST(TextOutput, ControlCodesShowNothingAndCarriageReturnEndsTheLine) {
  Display display;
  display.setTextCursor(4, 10);
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, \x1C and b would be read as one escape.
  display.printText(
      "a\x07\x09\x1C"
      "b\rc",
      false);
  // The b directly follows the a, in column 11, so the three codes between them take up no column.
  EXPECT_EQ(rowText(display, 0, 4, 10, 12), "ab ");
  EXPECT_EQ(display.cell(0, 5, 1).code, 'c');
}

TEST(TextOutput, ModeZeroDrawsGlyphsInTheTextColours) {
  Display display;
  display.setTextColour(3, 1);
  printAt(display, 1, 1, "\xDB ");
  EXPECT_EQ(activePixel(display, 0, 0), 3);
  EXPECT_EQ(activePixel(display, 7, 7), 3);
  EXPECT_EQ(activePixel(display, 8, 0), 1);  // the blank's pixels are background
  EXPECT_EQ(display.cell(0, 1, 2), (TextCell{' ', 3, 1}));
}

TEST(ScreenModes, StartsAsBlackTextScreenSevenOnZero) {
  Display display;
  EXPECT_EQ(display.mode(), 0);
  EXPECT_EQ(display.width(), 640);
  EXPECT_EQ(display.textColumns(), 80);
  EXPECT_EQ(countNonZero(display, 0), 0);
  display.printText("a", false);
  EXPECT_EQ(display.cell(0, 1, 1), (TextCell{'a', 7, 0}));
}

TEST(ScreenModes, SettingModeZeroInModeZeroChangesNothing) {
  Display display;
  display.setTextColour(3, 0);
  printAt(display, 10, 20, "kept");
  display.setScreenMode(0);
  EXPECT_EQ(rowText(display, 0, 10, 20, 23), "kept");
  EXPECT_EQ(display.cursorRow(), 10);
  EXPECT_EQ(display.cursorColumn(), 24);
  display.printText("!", false);
  // The colour set before the call is still in use, so the repeated mode set did not restore the
  // default foreground of 7 either.
  EXPECT_EQ(display.cell(0, 10, 24).foreground, 3);
}

TEST(ScreenModes, AskingForTheModeAndPagesInForceChangesNothing) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("BM10,10 M20,10");
  display.setTextCursor(5, 5);
  // Exactly the same mode and pages as before. A real mode change would have cleared the line and
  // sent the cursor back to row 1.
  display.setScreenMode(7, 0, 0, 1);
  EXPECT_EQ(activePixel(display, 15, 10), 15);
  EXPECT_EQ(display.cursorRow(), 5);
}

TEST(ScreenModes, PlayModeHasActivePageZeroVisiblePageOne) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  EXPECT_EQ(display.activePage(), 0);
  EXPECT_EQ(display.visiblePage(), 1);
  EXPECT_EQ(display.pageCount(), 2);
  // A line that ends where it starts still sets its one pixel, which makes it a handy single dot.
  display.drawMacro("BM1,1 M1,1");
  EXPECT_EQ(pixelAt(display, 0, 1, 1), 15);
  EXPECT_EQ(pixelAt(display, 1, 1, 1), 0);
  // Comparing addresses shows that the visible pixels are page 1's own storage and not a copy of
  // it.
  EXPECT_EQ(display.visiblePixels().data(), display.pagePixels(1).data());
}

struct ModeResetCase {
  int mode;
  int width;
  int columns;
  int textForeground;
  int penX;
  int penColour;
};

TEST(ScreenModes, ModeSetClearsAndResetsTextAndPen) {
  const ModeResetCase cases[] = {
      {7, 320, 40, 15, 160, 15},
      {2, 640, 80, 1, 320, 1},
      {0, 640, 80, 7, 320, 15},
  };
  for (const ModeResetCase& c : cases) {
    Display display;
    // Goes to a different mode first, since setting the mode already in force resets nothing. Mode
    // 7 is reached from 2, and modes 2 and 0 from 7.
    display.setScreenMode(c.mode == 7 ? 2 : 7);
    // Moves scale, rotation, colour and position away from their defaults, so that the checks
    // below can tell a reset from a value never changed.
    display.drawMacro("S4 TA 90 C1 BM5,5 M9,9");
    display.setTextCursor(4, 4);
    display.setScreenMode(c.mode);
    EXPECT_EQ(display.width(), c.width) << "mode " << c.mode;
    EXPECT_EQ(display.textColumns(), c.columns) << "mode " << c.mode;
    EXPECT_EQ(countNonZero(display, 0), 0) << "mode " << c.mode;
    EXPECT_EQ(display.cursorRow(), 1) << "mode " << c.mode;
    EXPECT_EQ(display.cursorColumn(), 1) << "mode " << c.mode;
    const PenState& pen = display.pen();
    // Pen positions count 256 to a pixel, and the added 128 puts the pen in the middle of one. For
    // x 160 that gives 160 * 256 + 128 = 41088.
    EXPECT_EQ(pen.x256, c.penX * 256 + 128) << "mode " << c.mode;
    EXPECT_EQ(pen.y256, 100 * 256 + 128) << "mode " << c.mode;
    EXPECT_EQ(pen.scale, 0) << "mode " << c.mode;
    EXPECT_FALSE(pen.rotated) << "mode " << c.mode;
    EXPECT_EQ(pen.colour, c.penColour) << "mode " << c.mode;
    display.printText("a", false);
    EXPECT_EQ(display.cell(0, 1, 1),
              (TextCell{'a', static_cast<std::uint8_t>(c.textForeground), 0}))
        << "mode " << c.mode;
  }
}

TEST(Pages, CopyPageCopiesPixelsAndCells) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("C5 BM0,199 M319,0");
  printAt(display, 2, 2, "\x15 12300");
  display.copyPage(0, 1);
  EXPECT_TRUE(std::equal(display.pagePixels(0).begin(), display.pagePixels(0).end(),
                         display.pagePixels(1).begin()));
  EXPECT_EQ(rowText(display, 1, 2, 2, 8), "\x15 12300");
  // Compares whole cells, so the colours must have been copied along with the character code.
  EXPECT_EQ(display.cell(1, 2, 2), display.cell(0, 2, 2));
}

// The pages each keep their own content whatever is done to either after a copy.
TEST(Pages, AfterACopyEachPageChangesOnlyByWhatIsDoneToIt) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("C5 BM0,199 M319,0");
  printAt(display, 2, 2, "ab");
  display.copyPage(0, 1);
  display.drawMacro("C4 BM0,0 M319,0");  // on page 0 only
  printAt(display, 3, 2, "cd");
  EXPECT_EQ(pixelAt(display, 0, 5, 0), 4);
  // The copied line runs from the bottom left to the top right and does not touch x 5 on the top
  // row, so colour 4 there would mean page 1 had followed page 0.
  EXPECT_EQ(pixelAt(display, 1, 5, 0), 0);
  EXPECT_EQ(pixelAt(display, 0, 0, 199), 5);
  EXPECT_EQ(pixelAt(display, 1, 0, 199), 5);
  EXPECT_EQ(rowText(display, 0, 3, 2, 3), "cd");
  EXPECT_EQ(rowText(display, 1, 3, 2, 3), "  ");
  EXPECT_EQ(rowText(display, 1, 2, 2, 3), "ab");

  // Back the other way, drawing on page 1: page 0 becomes page 1's picture, page 1 keeps it.
  display.setScreenMode(7, 0, 1, 0);
  display.drawMacro("C2 BM0,100 M319,100");
  display.copyPage(1, 0);
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(pixelAt(display, page, 5, 0), 0) << page;
    EXPECT_EQ(pixelAt(display, page, 7, 100), 2) << page;
    EXPECT_EQ(rowText(display, page, 2, 2, 3), "ab") << page;
    EXPECT_EQ(rowText(display, page, 3, 2, 3), "  ") << page;
  }
  display.clearScreen();  // page 1
  EXPECT_EQ(countNonZero(display, 1), 0);
  EXPECT_EQ(pixelAt(display, 0, 7, 100), 2);
  // Page 1 was just cleared, so it gets the picture from page 0 and then hands it back. Both pages
  // must end up with the line.
  display.copyPage(0, 1);
  display.copyPage(1, 0);
  EXPECT_EQ(pixelAt(display, 0, 7, 100), 2);
  EXPECT_EQ(pixelAt(display, 1, 7, 100), 2);
}

// The writers capture nothing, so each lambda converts to a plain function pointer.
struct DestinationWrite {
  const char* what;
  void (*write)(Display&);
};

// Written on right after a copy, the page copied to changes alone: the page copied from keeps
// its picture and text, whichever writer comes first.
TEST(Pages, WritingThePageCopiedToLeavesTheSourceAsItWas) {
  const DestinationWrite writes[] = {
      {"a macro string", [](Display& d) { d.drawMacro("C4 BM0,50 M100,50"); }},
      {"text", [](Display& d) { printAt(d, 2, 2, "xy"); }},
      {"a number", [](Display& d) { d.printNumber(42); }},
      {"a scroll",
       [](Display& d) {
         d.setTextCursor(24, 1);
         d.printText("", true);
       }},
      {"a clear", [](Display& d) { d.clearScreen(); }},
  };
  for (const DestinationWrite& w : writes) {
    Display display;
    display.setScreenMode(7, 0, 0, 1);
    display.drawMacro("C5 BM10,10 M20,10");
    printAt(display, 2, 2, "ab");
    const auto source = display.pagePixels(0);
    // Keeps the pixels in a separate vector, because a view of the page would show any later
    // change and the comparison would prove nothing.
    const std::vector<std::uint8_t> before(source.begin(), source.end());
    display.copyPage(0, 1);
    // Makes page 1, the page just copied to, the active one, so that the writer works on it.
    display.setScreenMode(7, 0, 1, 0);
    w.write(display);
    const auto after = display.pagePixels(0);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin())) << w.what;
    EXPECT_EQ(rowText(display, 0, 2, 2, 3), "ab") << w.what;
  }
}

TEST(Pages, CopyToTheSamePageDoesNothing) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("BM3,3 M3,3");
  display.copyPage(0, 0);
  display.copyPage(1, 1);
  EXPECT_EQ(countNonZero(display, 0), 1);
  EXPECT_EQ(countNonZero(display, 1), 0);
}

TEST(Pages, ClearScreenClearsActivePageAndResetsCursorAndPen) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("S8 TA 45 C9 BM10,10 M20,20");
  printAt(display, 23, 37, "7");
  // The copy has to come before the clear: page 1 then holds the frame that must survive it.
  display.copyPage(0, 1);
  display.clearScreen();

  EXPECT_EQ(countNonZero(display, 0), 0);
  EXPECT_EQ(display.cell(0, 23, 37).code, ' ');
  EXPECT_GT(countNonZero(display, 1), 0);  // the visible page keeps the frame
  EXPECT_EQ(display.cell(1, 23, 37).code, '7');
  EXPECT_EQ(display.cursorRow(), 1);
  EXPECT_EQ(display.cursorColumn(), 1);
  const PenState& pen = display.pen();
  EXPECT_EQ(pen.x256, 160 * 256 + 128);
  EXPECT_EQ(pen.y256, 100 * 256 + 128);
  EXPECT_EQ(pen.scale, 0);
  EXPECT_FALSE(pen.rotated);
  EXPECT_EQ(pen.colour, 15);
}

TEST(Pages, ClearScreenInModeZeroBlanksInTheBackground) {
  Display display;
  display.setTextColour(3, 2);
  printAt(display, 5, 5, "x");
  display.clearScreen();
  // The text colours outlive the clear, and the blank cell carries both of them.
  EXPECT_EQ(display.cell(0, 5, 5), (TextCell{' ', 3, 2}));
  EXPECT_EQ(activePixel(display, 639, 199), 2);
}

}  // namespace
}  // namespace vex
