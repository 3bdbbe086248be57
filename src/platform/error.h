// The one error the platform services raise when given a value outside their range, its
// report, and the exit statuses of the programs built on the services.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/quoted_text.h"

namespace vex {

// what() is always "Illegal function call"; operation and argument say where it came from.
class IllegalFunctionCall : public std::runtime_error {
 public:
  IllegalFunctionCall(std::string operation, std::string argument)
      : std::runtime_error("Illegal function call"),
        operation_(std::move(operation)),
        argument_(std::move(argument)) {}

  const std::string& operation() const noexcept { return operation_; }
  const std::string& argument() const noexcept { return argument_; }
  // The one line every program prints: Illegal function call in drawMacro: "S 0"
  std::string report() const {
    std::string line = what();
    line += " in ";
    line += operation_;
    line += ": ";
    line += quotedText(argument_);
    return line;
  }

 private:
  std::string operation_;
  std::string argument_;
};

// How vexshard and vexshard-macro end.
enum ExitStatus : int {
  exitSuccess = 0,
  // "Illegal function call", an output that could not be written, no display.
  exitFailure = 1,
  // A bad command line, value or demo file.
  exitUsage = 2,
};

}  // namespace vex
