// Where a run's problems are said, one line each: the one way the program reports them.
#pragma once

#include <functional>
#include <string_view>

#include "platform/error.h"

namespace vex {

class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void say(std::string_view line) = 0;
  // The game stopped with DOS's message: said as any other line unless the frontend shows it.
  virtual void stopped(const IllegalFunctionCall& stop) { say(stop.report()); }
};

// Standard error, each line after "vexshard: " and printable, so no part of it can drive the
// terminal.
class ErrorStreamReporter : public Reporter {
 public:
  void say(std::string_view line) override;
};

// An output written, or its failure said at once (the run and the other outputs go on): false
// then.
bool writeOrSay(Reporter& reporter, const std::function<void()>& output);

}  // namespace vex
