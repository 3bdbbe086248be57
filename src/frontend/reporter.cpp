/*
 * Prints reports on standard error and turns an output's OutputError into a reported line and
 * false; any other exception passes through writeOrSay.
 */
#include "frontend/reporter.h"

#include <iostream>

#include "output/output_file.h"
#include "platform/printable_text.h"

namespace vex {

void ErrorStreamReporter::say(std::string_view line) {
  std::cerr << "vexshard: " << printableText(line) << "\n";
}

bool writeOrSay(Reporter& reporter, const std::function<void()>& output) {
  try {
    output();
    return true;
  } catch (const OutputError& error) {
    reporter.say(error.what());
    return false;
  }
}

}  // namespace vex
