// The full reader of macro strings: every command, blanks anywhere, and the fault's position.
#include "platform/display/macro_reader.h"

#include <cstddef>
#include <string>

#include "platform/characters.h"
#include "platform/error.h"

namespace vex {
namespace {

// The string being read. Blanks and tabs are skipped before every character looked at, digits
// included, so "1 2" reads as 12.
class MacroCursor {
 public:
  explicit MacroCursor(std::string_view text)
      : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()) {}

  // The next character after any blanks; a 0 at the end, which no command or number takes.
  char peek() {
    while (at_ != end_ && isBlank(*at_)) ++at_;
    return at_ == end_ ? '\0' : *at_;
  }
  bool atEnd() {
    peek();
    return at_ == end_;
  }
  void skip() { ++at_; }
  // Where the reading stands, from 0.
  std::size_t position() const { return static_cast<std::size_t>(at_ - begin_); }

 private:
  const char* begin_;
  const char* at_;
  const char* end_;
};

using Op = MacroCommand::Op;

class MacroReader {
 public:
  MacroReader(std::string_view macro, int maxColour, MacroInterpreter& interpreter,
              std::vector<MacroCommand>& commands)
      : macro_(macro),
        cursor_(macro),
        maxColour_(maxColour),
        interpreter_(interpreter),
        commands_(commands) {}

  void run() {
    while (!cursor_.atEnd()) {
      const char letter = upperCase(cursor_.peek());
      cursor_.skip();
      command(letter);
    }
  }

 private:
  // The reading stops where it is, or at a value it has read whole and found out of range.
  [[noreturn]] void fail() const { failAt(cursor_.position()); }
  [[noreturn]] void failAt(std::size_t at) const {
    throw IllegalFunctionCall("drawMacro", std::string(macro_), at);
  }

  void emit(Op op, int a = 0, int b = 0) {
    const MacroCommand command{op, a, b};
    commands_.push_back(command);
    interpreter_.execute(command);
  }

  bool numberFollows() {
    const char c = cursor_.peek();
    return isDigit(c) || c == '+' || c == '-';
  }

  // An optional sign and digits, blanks allowed anywhere between them.
  int readNumber() {
    char c = cursor_.peek();
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
      cursor_.skip();
      c = cursor_.peek();
    }
    if (!isDigit(c)) fail();
    int magnitude = 0;
    do {
      magnitude = magnitude * 10 + (c - '0');
      cursor_.skip();
      if (magnitude > macroNumberMax + 1) fail();  // just after the digit too many
      c = cursor_.peek();
    } while (isDigit(c));
    if (!negative && magnitude > macroNumberMax) fail();
    return negative ? -magnitude : magnitude;
  }

  int readNumberInRange(int low, int high) {
    cursor_.peek();
    const std::size_t start = cursor_.position();
    const int value = readNumber();
    if (value < low || value > high) failAt(start);
    return value;
  }

  void expect(char wanted) {
    if (upperCase(cursor_.peek()) != wanted) fail();
    cursor_.skip();
  }

  // A move without a number moves 1.
  int stepCount() { return numberFollows() ? readNumber() : 1; }

  void command(char letter) {
    switch (letter) {
      case 'B':
        return emit(Op::blind);
      case 'N':
        return emit(Op::keepPen);
      case 'M':
        return moveCommand();
      case 'U':
        return emit(Op::moveBy, 0, -stepCount());
      case 'D':
        return emit(Op::moveBy, 0, stepCount());
      case 'L':
        return emit(Op::moveBy, -stepCount(), 0);
      case 'R':
        return emit(Op::moveBy, stepCount(), 0);
      case 'S':
        return emit(Op::scale, readNumberInRange(1, 255));
      case 'T':
        return turnCommand();
      case 'C':
        return emit(Op::colour, readNumberInRange(0, maxColour_));
      case 'P':
        return fillCommand();
      default:
        failAt(cursor_.position() - 1);  // at the letter itself
    }
  }

  // The sign rule: only a sign before the first number makes the pair relative.
  void moveCommand() {
    const char first = cursor_.peek();
    const bool relative = first == '+' || first == '-';
    const int x = readNumber();
    expect(',');
    const int y = readNumber();
    emit(relative ? Op::moveBy : Op::moveTo, x, y);
  }

  void turnCommand() {
    expect('A');
    int angle = readNumberInRange(-360, 360);
    if (angle < 0) angle += 360;
    emit(Op::turn, angle);
  }

  void fillCommand() {
    const int paint = readNumberInRange(0, maxColour_);
    expect(',');
    const int border = readNumberInRange(0, maxColour_);
    emit(Op::fill, paint, border);
  }

  std::string_view macro_;
  MacroCursor cursor_;
  int maxColour_;
  MacroInterpreter& interpreter_;
  std::vector<MacroCommand>& commands_;
};

}  // namespace

void readMacro(std::string_view macro, int maxColour, MacroInterpreter& interpreter,
               std::vector<MacroCommand>& commands) {
  MacroReader(macro, maxColour, interpreter, commands).run();
}

}  // namespace vex
