// Demo file text: it reads as a demo, which writes out and reads back the same, or it is
// refused with one printable line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/demo.h"
#include "fuzz_input.h"
#include "platform/printable_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vex::Demo demo;
  try {
    demo = vex::parseDemo(vex::fuzz::asText(data, size), "fuzz.demo");
  } catch (const vex::DemoError& error) {
    const std::string line = error.what();
    if (vex::printableText(line) != line) std::abort();
    return 0;
  }
  if (vex::parseDemo(vex::formatDemo(demo), "again.demo") != demo) std::abort();
  return 0;
}
