// Music macro strings and tone:FREQ:TICKS items, one per line, played in turn on the virtual
// clock with the timeline written: each plays, or the run stops on "Illegal function call"
// (status 1) or a malformed tone item (status 2).
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "fuzz_input.h"
#include "tools/macro_play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vex::PlayOptions options;
  options.timeline = true;
  options.items = vex::fuzz::pieces(vex::fuzz::asText(data, size), '\n', 16);
  std::ostringstream out;
  std::ostringstream err;
  const int status = vex::runPlay(options, out, err);
  if (status < 0 || status > 2) std::abort();
  if (status == 1 && err.str().rfind("Illegal function call in ", 0) != 0) std::abort();
  return 0;
}
