// Graphics macro strings, one per line, drawn in turn on the play screen's page (or, when the
// input starts with "2\n", the two-colour screen's): each draws or stops on "Illegal function
// call", with the pen carried from one string to the next.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "platform/display/display.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = vex::fuzz::asText(data, size);
  const bool twoColour = text.starts_with("2\n");
  if (twoColour) text.remove_prefix(2);
  vex::Display display;
  display.setScreenMode(twoColour ? 2 : 7, 0, 0, twoColour ? 0 : 1);
  for (const std::string& macro : vex::fuzz::pieces(text, '\n', 64)) {
    try {
      display.drawMacro(macro);
    } catch (const vex::IllegalFunctionCall& error) {
      if (std::string(error.what()) != "Illegal function call" || error.argument() != macro) {
        std::abort();
      }
    }
  }
  return 0;
}
