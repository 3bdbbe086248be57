// Settings file text: it reads as settings, or it is refused with one line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/program/settings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const vex::FileSettings settings = vex::parseSettings(vex::fuzz::asText(data, size), "f.toml");
    for (const std::string& warning : settings.warnings) {
      if (warning.find('\n') != std::string::npos) std::abort();
    }
  } catch (const vex::SettingsError& error) {
    if (std::string(error.what()).find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
