// Graphics macro strings, one per line, drawn in turn on the play screen's page (or, when the
// input starts with "2\n", the two-colour screen's): each draws or stops on "Illegal function
// call", with the pen carried from one string to the next. A second display, with caching off,
// reads every string afresh: both must end with the same pages and pens, whatever the first kept.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "platform/display/display.h"
#include "platform/error.h"

namespace {

// Where the string stopped, or none when drawn whole.
std::optional<std::size_t> draw(vex::Display& display, const std::string& macro) {
  try {
    display.drawMacro(macro);
  } catch (const vex::IllegalFunctionCall& error) {
    if (std::string(error.what()) != "Illegal function call") std::abort();
    return error.position().value_or(macro.size());
  }
  return std::nullopt;
}

bool same(const vex::Display& a, const vex::Display& b) {
  const vex::PenState& p = a.pen();
  const vex::PenState& q = b.pen();
  return p.x256 == q.x256 && p.y256 == q.y256 && p.scale == q.scale && p.rotated == q.rotated &&
         p.angle == q.angle && p.colour == q.colour &&
         std::ranges::equal(a.pagePixels(a.activePage()), b.pagePixels(b.activePage()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = vex::fuzz::asText(data, size);
  const bool twoColour = text.starts_with("2\n");
  if (twoColour) text.remove_prefix(2);
  vex::Display kept;
  vex::Display plain(vex::Display::Caching::off);
  for (vex::Display* display : {&kept, &plain}) {
    display->setScreenMode(twoColour ? 2 : 7, 0, 0, twoColour ? 0 : 1);
  }
  for (const std::string& macro : vex::fuzz::pieces(text, '\n', 64)) {
    if (draw(kept, macro) != draw(plain, macro) || !same(kept, plain)) std::abort();
  }
  return 0;
}
