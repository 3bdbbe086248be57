/*
 * Pins the exact wording and limits of the command line's messages: how a refused value is quoted,
 * which numbers are accepted, and what an error or help line looks like. The option checks run
 * through a real CLI11 parse, because their text reaches the user only after parseErrorLine has
 * turned the thrown ParseError into one line. An empty string stands for a parse that succeeded.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vex::cli {
namespace {

TEST(ShownValue, QuotesShortTextAndCutsLongText) {
  EXPECT_EQ(shownValue("abc"), "\"abc\"");
  EXPECT_EQ(shownValue(""), "\"\"");
  EXPECT_EQ(shownValue(std::string(24, '9')), "\"" + std::string(24, '9') + "\"");
  // Text of 24 characters is still shown whole; longer text keeps its first 21 and gains three
  // dots, which makes 24 again.
  EXPECT_EQ(shownValue(std::string(400, '9')), "\"" + std::string(21, '9') + "...\"");
}

struct NumberCase {
  const char* text;
  std::optional<long> value;  // within 0..1000
};

// The whole text has to be digits, so a sign, a leading space or a trailing letter refuses it. The
// last row has too many digits for a long and must be refused, not wrapped into the range.
TEST(ReadWholeNumber, TakesDigitsWithinTheRangeOnly) {
  const NumberCase cases[] = {
      {"0", 0},
      {"1000", 1000},
      {"60", 60},
      {"1001", std::nullopt},
      {"-1", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"5x", std::nullopt},
      {" 5", std::nullopt},
      {"+5", std::nullopt},
      {"2.5", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(readWholeNumber(c.text, 0, 1000), c.value) << '"' << c.text << '"';
  }
}

// Parses one option with a check and returns the error line ("" when accepted).
std::string checked(CLI::Validator check, const std::string& value) {
  CLI::App app("test", "test");
  std::string target;
  app.add_option("--opt", target)->type_name("X")->check(check);
  const std::vector<std::string> args{"test", "--opt", value};
  std::vector<const char*> argv;
  // These pointers reach into args, which is complete before the loop and outlives the parse.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    return parseErrorLine(app, error);
  }
  return {};
}

// Infinity fails the second comparison, and a NaN would fail both.
bool belowTen(double value) { return value >= 0 && value < 10; }

struct CheckCase {
  CLI::Validator check;
  const char* value;
  const char* error;  // "" when the value is allowed
};

TEST(Checks, SayWhatIsAllowed) {
  const CheckCase cases[] = {
      {wholeNumber(1, 16), "4", ""},
      {wholeNumber(1, 16), "40", "--opt: expected a whole number from 1 to 16, not \"40\""},
      {oneOf({"sharp", "nearest"}), "nearest", ""},
      {oneOf({"sharp", "nearest"}), "soft", "--opt: expected sharp or nearest, not \"soft\""},
      {oneOf({"a", "b", "c"}), "d", "--opt: expected a, b or c, not \"d\""},
      {realNumber(belowTen, "a number from 0 to below 10"), "9.75", ""},
      {realNumber(belowTen, "a number from 0 to below 10"), "10",
       "--opt: expected a number from 0 to below 10, not \"10\""},
      {realNumber(belowTen, "a number from 0 to below 10"), "inf",
       "--opt: expected a number from 0 to below 10, not \"inf\""},
  };
  for (const CheckCase& c : cases) EXPECT_EQ(checked(c.check, c.value), c.error) << c.value;
}

// CLI11 can add type names, ranges, choices and a required mark to its help by itself; the options
// here carry a check or are required, so each such addition would have a chance to show.
TEST(Checks, AddNothingToTheHelp) {
  CLI::App app("test", "test");
  usePlainHelp(app);
  int number = 0;
  std::string name;
  app.add_option("--number", number, "A number")->type_name("N")->check(wholeNumber(0, 9));
  app.add_option("--name", name, "A name")->type_name("a|b")->check(oneOf({"a", "b"}));
  app.add_option("WORD", name, "A word")->required();
  const std::string help = app.help();
  EXPECT_NE(help.find("--number N "), std::string::npos) << help;
  EXPECT_NE(help.find("--name a|b "), std::string::npos) << help;
  for (const char* tag : {" INT", ":INT", " TEXT", "REQUIRED", "{", "[0 - "}) {
    EXPECT_EQ(help.find(tag), std::string::npos) << tag << " in\n" << help;
  }
}

TEST(ParseErrorLine, NamesTheOptionOrArgumentInOurWords) {
  CLI::App app("test", "test");
  int number = 0;
  app.add_option("--number", number)->type_name("N");
  auto lineFor = [&app](std::vector<const char*> argv) -> std::string {
    // The parser takes the first entry as the program's name, so the cases can list just what
    // follows it.
    argv.insert(argv.begin(), "test");
    try {
      // The app is shared by all the cases, so what the previous parse left behind is cleared
      // first.
      app.clear();
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
      return parseErrorLine(app, error);
    }
    return {};
  };
  EXPECT_EQ(lineFor({"--number"}), "--number needs a value");
  EXPECT_EQ(lineFor({"--bogus"}), "unknown option \"--bogus\"");
  EXPECT_EQ(lineFor({"stray"}), "unexpected argument \"stray\"");
}

TEST(HelpSection, PadsTheLeftColumn) {
  // The left column is as wide as its longest entry plus three spaces: Ctrl+F8 has 7 characters,
  // so F12 is padded with 7 spaces to reach 10. An entry with no description gets no trailing
  // spaces.
  EXPECT_EQ(helpSection("Keys", {{"F12", "screenshot"}, {"Ctrl+F8", "mute"}, {"alone", ""}}),
            "Keys:\n  F12       screenshot\n  Ctrl+F8   mute\n  alone\n");
}

}  // namespace
}  // namespace vex::cli
