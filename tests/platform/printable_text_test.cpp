/*
 * Checks how text is made fit to show on one terminal line: control bytes and invalid UTF-8 become
 * visible hex escapes, and long text is also cut short.
 */
#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vex {
namespace {

TEST(PrintableText, EscapesWhatCouldDriveATerminalOrBreakTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"a\tb", "a\tb"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"two\nlines\r", "two\\x0alines\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe2\x96\x88", "caf\xc3\xa9 \xe2\x96\x88"},  // valid UTF-8 stays
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc3", "\\xc3"},                    // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xc2\x9b", "\\xc2\\x9b"},           // C1 control (CSI)
  };
  for (const auto& [text, printable] : cases) EXPECT_EQ(printableText(text), printable) << text;
}

// Up to 24 bytes stay whole; longer text keeps at most 21 bytes plus three dots. The limit applies
// before escaping, so an escape byte counts as one though it prints as four characters. After 20
// x's a two-byte character would end at byte 22 and is dropped, while after 19 it ends at 21 and
// stays.
TEST(ShortenedText, CutsALongTextBetweenCharactersThenEscapesIt) {
  const std::string twentyOne(21, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {std::string(24, 'x'), std::string(24, 'x')},
      {std::string(25, 'x'), twentyOne + "..."},
      {std::string(1 << 20, 'x'), twentyOne + "..."},
      {"\x1b" + std::string(30, 'x'), "\\x1b" + std::string(20, 'x') + "..."},
      {"\x1b[2J", "\\x1b[2J"},
      // A two-byte character across the cut goes whole.
      {std::string(20, 'x') + "\xc3\xa9" + std::string(9, 'x'), std::string(20, 'x') + "..."},
      {std::string(19, 'x') + "\xc3\xa9" + std::string(9, 'x'),
       std::string(19, 'x') + "\xc3\xa9..."},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(shortenedText(text), shown) << text.size();
}

}  // namespace
}  // namespace vex
