// The one error the platform services raise when given a value outside their range, its
// report, and the exit statuses of the programs built on the services.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/quoted_text.h"

namespace vex {

// what() is always "Illegal function call"; operation and argument say where it came from, and
// for a macro string, position is where in it the reading stopped (from 0).
class IllegalFunctionCall : public std::runtime_error {
 public:
  IllegalFunctionCall(std::string operation, std::string argument,
                      std::optional<std::size_t> position = std::nullopt)
      : std::runtime_error("Illegal function call"),
        operation_(std::move(operation)),
        argument_(std::move(argument)),
        position_(position) {}

  const std::string& operation() const noexcept { return operation_; }
  const std::string& argument() const noexcept { return argument_; }
  std::optional<std::size_t> position() const noexcept { return position_; }

  // The one line every program prints:
  // Illegal function call in drawMacro: "S 0" at character 3
  std::string report() const {
    std::string line = what();
    line += " in ";
    line += operation_;
    line += ": ";
    line += quotedText(argument_);
    if (position_) {
      line += " at character ";
      line += std::to_string(*position_ + 1);
    }
    return line;
  }

  // The report, then the argument again with a caret under the position, when there is one.
  std::string reportMarked() const {
    std::string text = report();
    if (!position_) return text;
    text += "\n  ";
    for (char c : argument_) text += c == '\t' ? ' ' : c;
    text += "\n  ";
    text.append(*position_, ' ');
    text += '^';
    return text;
  }

 private:
  std::string operation_;
  std::string argument_;
  std::optional<std::size_t> position_;
};

// How vexshard and vexshard-macro end.
enum ExitStatus : int {
  exitSuccess = 0,
  // "Illegal function call", an output that could not be written, no display.
  exitFailure = 1,
  // A bad command line, value or demo file.
  exitUsage = 2,
  // Plus the signal's number, as shells expect: 130 SIGINT, 143 SIGTERM, 129 SIGHUP.
  exitAfterSignal = 128,
};

}  // namespace vex
