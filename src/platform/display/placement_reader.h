// The lean reader of the strings the game places its objects with, kept inline: a frame
// reads one for every object it draws. For the display's own files.
#pragma once

#include <string_view>

#include "platform/display/macro_interpreter.h"
#include "platform/display/macro_reader.h"

namespace vex {

// A placement as the game writes it: "B M x,y", then "TA a" for a rock or the ship, each number
// its sign position (a blank or a sign) then one to five digits, and nothing else. Such a string is
// new nearly every time it is drawn, so it is read here in one pass and never kept. What this
// reader does not take (another blank, lower case, a number out of range, anything after it) goes
// to the full reader, which draws the same or finds the same fault.
struct Placement {
  MacroCommand move{MacroCommand::Op::moveTo, 0, 0};
  bool turns = false;
  int angle = 0;
};

class PlacementReader {
 public:
  explicit PlacementReader(std::string_view text)
      : at_(text.data()), end_(text.data() + text.size()) {}

  bool read(Placement& placement) {
    if (at_ == end_ || *at_ != 'B') return false;  // a shape string, at once
    const bool relative = at_ + 3 < end_ && (at_[3] == '+' || at_[3] == '-');
    if (!word("B M") || !number(placement.move.a, -macroNumberMax, macroNumberMax) || !word(",") ||
        !number(placement.move.b, -macroNumberMax, macroNumberMax)) {
      return false;
    }
    placement.move.op = relative ? MacroCommand::Op::moveBy : MacroCommand::Op::moveTo;
    if (at_ == end_) return true;
    placement.turns = true;
    if (!word("TA") || !number(placement.angle, -360, 360) || at_ != end_) return false;
    if (placement.angle < 0) placement.angle += 360;
    return true;
  }

 private:
  bool word(std::string_view text) {
    if (static_cast<std::size_t>(end_ - at_) < text.size()) return false;
    if (std::string_view(at_, text.size()) != text) return false;
    at_ += text.size();
    return true;
  }

  // The sign position (a blank or a sign), then one to five digits and no sixth.
  bool number(int& value, int low, int high) {
    if (end_ - at_ < 2) return false;
    const char sign = *at_++;
    if (sign != ' ' && sign != '-' && sign != '+') return false;
    const char* const first = at_;
    unsigned magnitude = 0;  // wraps harmlessly on a run of digits too long to take
    for (unsigned digit = 0; at_ != end_ && (digit = digitValue(*at_)) <= 9; ++at_) {
      magnitude = magnitude * 10 + digit;
    }
    if (at_ == first || at_ - first > 5) return false;
    const auto whole = static_cast<int>(magnitude);
    value = sign == '-' ? -whole : whole;
    return value >= low && value <= high;
  }

  static unsigned digitValue(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
  }

  const char* at_;
  const char* end_;
};

// Draws a string of the form the game places every object with, if it is one.
inline bool drawPlacement(std::string_view macro, const MacroCanvas& canvas) {
  Placement placement;
  if (!PlacementReader(macro).read(placement)) return false;
  PenState& pen = canvas.pen;
  if (placement.move.op == MacroCommand::Op::moveTo) {
    // A blind move to a pixel's centre, as the interpreter makes it: no 16-bit number reaches
    // the pen's bounds, so nothing is held there.
    pen.x256 = placement.move.a * 256 + 128;
    pen.y256 = placement.move.b * 256 + 128;
  } else {
    MacroInterpreter interpreter(canvas);
    interpreter.execute({MacroCommand::Op::blind, 0, 0});
    interpreter.execute(placement.move);
  }
  if (placement.turns) {
    pen.rotated = true;
    pen.angle = placement.angle;
  }
  return true;
}

}  // namespace vex
