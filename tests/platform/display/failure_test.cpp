// Every value outside a display operation's range stops with "Illegal function call".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/display.h"
#include "platform/error.h"
#include "support/stopped_at.h"

namespace vex {
namespace {

// One row of the table below: the call runs on a new display put into the given mode, and the
// error it throws must name the operation and mention the argument.
struct FailureCase {
  std::string name;
  int mode;  // the mode set before the call
  std::function<void(Display&)> call;
  std::string operation;
  // Looked up as a substring, so the check holds whether the error quotes only the faulty command
  // or more of the macro around it.
  std::string argumentPart;  // a piece of the reported argument
};

// Mode 0 needs no call, as a new display already starts in it. Any other mode than these three
// would also leave the display in mode 0 without a word, so a new case with another mode needs a
// line here.
void enter(Display& display, int mode) {
  if (mode == 7) display.setScreenMode(7, 0, 0, 1);
  if (mode == 2) display.setScreenMode(2);
}

TEST(Failures, EachOutOfRangeValueRaisesIllegalFunctionCall) {
  // Several limits depend on the mode. Column 41 is refused in mode 7 but column 80 is the last
  // one in mode 0; page 1 exists in mode 7 but not in modes 0 and 2; colour 2 is refused in mode
  // 2, where a macro has fewer colours to choose from. Each row therefore says which mode it
  // needs.
  const FailureCase cases[] = {
      {"unknown mode", 0, [](Display& d) { d.setScreenMode(1); }, "setScreenMode", "1"},
      {"mode 13", 0, [](Display& d) { d.setScreenMode(13); }, "setScreenMode", "13"},
      {"active page 2", 0, [](Display& d) { d.setScreenMode(7, 0, 2, 1); }, "setScreenMode", "2"},
      {"visible page 2", 0, [](Display& d) { d.setScreenMode(7, 0, 0, 2); }, "setScreenMode", "2"},
      {"page 1 in mode 0", 0, [](Display& d) { d.setScreenMode(0, 0, 1, 0); }, "setScreenMode",
       "1"},
      {"page 1 in mode 2", 0, [](Display& d) { d.setScreenMode(2, 0, 0, 1); }, "setScreenMode",
       "1"},
      {"row 0", 0, [](Display& d) { d.setTextCursor(0, 1); }, "setTextCursor", "0"},
      {"row 26", 0, [](Display& d) { d.setTextCursor(26, 1); }, "setTextCursor", "26"},
      {"column 0", 0, [](Display& d) { d.setTextCursor(1, 0); }, "setTextCursor", "0"},
      {"column 81", 0, [](Display& d) { d.setTextCursor(1, 81); }, "setTextCursor", "81"},
      {"column 41 in mode 7", 7, [](Display& d) { d.setTextCursor(1, 41); }, "setTextCursor", "41"},
      {"foreground 16", 0, [](Display& d) { d.setTextColour(16, 0); }, "setTextColour", "16"},
      {"foreground -1", 0, [](Display& d) { d.setTextColour(-1, 0); }, "setTextColour", "-1"},
      {"background 16", 0, [](Display& d) { d.setTextColour(3, 16); }, "setTextColour", "16"},
      {"colour in mode 2", 2, [](Display& d) { d.setTextColour(1, 0); }, "setTextColour", "2"},
      {"copy from page 2", 7, [](Display& d) { d.copyPage(2, 1); }, "copyPage", "2"},
      {"copy to page -1", 7, [](Display& d) { d.copyPage(0, -1); }, "copyPage", "-1"},
      {"copy in mode 0", 0, [](Display& d) { d.copyPage(0, 1); }, "copyPage", "1"},
      {"no format field", 0, [](Display& d) { d.printFormatted("", 5); }, "printFormatted", ""},
      {"macro in mode 0", 0, [](Display& d) { d.drawMacro("BM1,1"); }, "drawMacro", "BM1,1"},
      {"no command", 7, [](Display& d) { d.drawMacro("BM1,1 X5"); }, "drawMacro", "X5"},
      {"unused letter", 7, [](Display& d) { d.drawMacro("E3"); }, "drawMacro", "E3"},
      {"separator", 7, [](Display& d) { d.drawMacro("BM1,1;M2,2"); }, "drawMacro", ";"},
      {"T without A", 7, [](Display& d) { d.drawMacro("T 45"); }, "drawMacro", "T 45"},
      {"S without number", 7, [](Display& d) { d.drawMacro("S C3"); }, "drawMacro", "S C3"},
      {"S at end", 7, [](Display& d) { d.drawMacro("S"); }, "drawMacro", "S"},
      {"C without number", 7, [](Display& d) { d.drawMacro("C"); }, "drawMacro", "C"},
      {"scale 0", 7, [](Display& d) { d.drawMacro("S0"); }, "drawMacro", "S0"},
      {"scale 256", 7, [](Display& d) { d.drawMacro("S256"); }, "drawMacro", "S256"},
      {"angle 361", 7, [](Display& d) { d.drawMacro("TA 361"); }, "drawMacro", "TA 361"},
      {"angle -361", 7, [](Display& d) { d.drawMacro("TA -361"); }, "drawMacro", "TA -361"},
      {"colour 16", 7, [](Display& d) { d.drawMacro("C16"); }, "drawMacro", "C16"},
      {"colour 2 in mode 2", 2, [](Display& d) { d.drawMacro("C2"); }, "drawMacro", "C2"},
      {"fill colour 16", 7, [](Display& d) { d.drawMacro("P16,3"); }, "drawMacro", "P16,3"},
      {"fill without border", 7, [](Display& d) { d.drawMacro("P3"); }, "drawMacro", "P3"},
      {"move without y", 7, [](Display& d) { d.drawMacro("M10"); }, "drawMacro", "M10"},
      {"sign without digits", 7, [](Display& d) { d.drawMacro("U-"); }, "drawMacro", "U-"},
      {"number beyond 16 bits", 7, [](Display& d) { d.drawMacro("R32768"); }, "drawMacro",
       "R32768"},
  };
  for (const FailureCase& c : cases) {
    // A new display for each case, so that no mode, cursor or pen setting carries over to the
    // next.
    Display display;
    enter(display, c.mode);
    try {
      c.call(display);
      // Reached only if the call returned. The failure is recorded without leaving the loop, so
      // one run reports every case that misbehaves; an exception of another type is not caught
      // here and ends the test as failed.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const IllegalFunctionCall& error) {
      EXPECT_STREQ(error.what(), "Illegal function call") << c.name;
      EXPECT_EQ(error.operation(), c.operation) << c.name;
      EXPECT_NE(error.argument().find(c.argumentPart), std::string::npos)
          << c.name << ": argument was '" << error.argument() << "'";
    }
  }
}

// The counterpart of the table above: the last accepted value next to many of the refused ones. An
// exception from any of these calls fails the test.
TEST(Failures, ValuesAtTheEdgesOfTheRangesAreAccepted) {
  Display display;
  // Column 80 has to be tried before the switch to mode 7, which has 40 columns.
  display.setTextCursor(25, 80);
  display.setTextColour(15, 15);
  // Page 1 is active and page 0 visible here, so both page arguments are tried at values the
  // refused cases leave open.
  display.setScreenMode(7, 0, 1, 0);
  display.setTextCursor(25, 40);
  display.copyPage(1, 0);
  // The distances are the ends of the signed 16-bit range: R32767 is taken where R32768 is
  // refused. They may carry the pen far off the page, which is not an error.
  display.drawMacro("S1 S255 TA -360 TA 360 C0 C15 R-32768 R32767 P0,15");
  // A full turn is kept as 360 and not reduced to 0.
  EXPECT_EQ(display.pen().angle, 360);
}

// A macro is carried out as it is read and not checked in full first. When Q is refused, the
// colour is already 4 and the line to x = 12 is drawn, and nothing is rolled back; a caller that
// catches the error finds the pen there.
TEST(Failures, CommandsBeforeTheFaultHaveTakenEffect) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  EXPECT_THROW(display.drawMacro("C4 BM10,10 M12,10 Q"), IllegalFunctionCall);
  EXPECT_EQ(display.pen().colour, 4);
  EXPECT_EQ(display.pen().pixelX(), 12);
}

TEST(Failures, TheReportNamesTheOperationAndQuotesItsArgument) {
  const IllegalFunctionCall error("drawMacro", "S 0");
  // Without a position the report ends after the quoted argument.
  EXPECT_EQ(error.report(), "Illegal function call in drawMacro: \"S 0\"");
}

// Positions count characters from 0. In BM1,1 X5 the first command takes 0 to 4 and the space is
// 5, so the X is at 6. Spaces before a value are skipped, which puts the fault in S followed by
// two spaces and 256 at 3, and a signed value is marked at its sign. When something is missing at
// the end, the position equals the length of the string, one past the last character.
TEST(Failures, AMacroStringsErrorNamesWhereTheReadingStopped) {
  const StopCase cases[] = {
      {"X", 0},           // an unknown letter: at the letter
      {"BM1,1 X5", 6},    //
      {"BM1,1;M2,2", 5},  // a separator the interpreter does not take
      {"S 0", 2},         // a value out of range: at the value
      {"S  256", 3},      //
      {"C4 C16", 4},      //
      {"TA -361", 3},     //
      {"T 45", 2},        // A expected: where it should stand
      {"M10", 3},         // the comma is missing at the end
      {"S", 1},           // a number is missing at the end
      {"P3,16", 3},       // the border colour
  };
  for (const StopCase& c : cases) {
    Display display;
    // Mode 7, because macros are refused outright in text mode and the position would then say
    // nothing about the reading.
    enter(display, 7);
    EXPECT_EQ(stoppedAt([&] { display.drawMacro(c.macro); }), c.position) << c.macro;
  }
}

TEST(Failures, TheMarkedReportShowsWhereTheReadingStopped) {
  const IllegalFunctionCall error("drawMacro", "S\t0", 2);
  // Position 2, counted from 0, is shown to the reader as character 3.
  EXPECT_EQ(error.report(), "Illegal function call in drawMacro: \"S\t0\" at character 3");
  // The tab is printed as one space, so that the marker stays in line whatever the width of a tab.
  // The marker follows 2 spaces of indent and 2 for the position.
  EXPECT_EQ(error.reportMarked(), error.report() + "\n  S 0\n    ^");
  const IllegalFunctionCall tone("tone", "36");
  // An error without a position has nothing to mark, so both forms are the same.
  EXPECT_EQ(tone.reportMarked(), tone.report());
}

}  // namespace
}  // namespace vex
