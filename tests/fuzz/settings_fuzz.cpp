// Settings file text: it reads as settings, or it is refused with one line; every warning and
// error is printable, so none can drive a terminal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/program/settings.h"
#include "fuzz_input.h"
#include "platform/printable_text.h"

namespace {

void checkPrintable(const std::string& line) {
  if (vex::printableText(line) != line) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const vex::FileSettings settings = vex::parseSettings(vex::fuzz::asText(data, size), "f.toml");
    for (const std::string& warning : settings.warnings) checkPrintable(warning);
  } catch (const vex::SettingsError& error) {
    checkPrintable(error.what());
  }
  return 0;
}
