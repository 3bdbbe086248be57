// The one error the platform services raise when given a value outside their range.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

 private:
  std::string operation_;
  std::string argument_;
};

}  // namespace vex
