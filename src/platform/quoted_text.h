// Text in double quotes, as error messages name what they could not take: control and
// non-UTF-8 bytes escaped, so a message stays one line.
#pragma once

#include <string>
#include <string_view>

#include "platform/printable_text.h"

namespace vex {

// Built by appending: GCC 12 sees overlapping copies in chains of string "+" that are not there.
inline std::string quotedText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += printableText(text);
  out += '"';
  return out;
}

// A value as a message shows it: quoted, printable, and cut short when long.
inline std::string shortQuotedText(std::string_view text) {
  std::string out = "\"";
  out += shortenedText(text);
  out += '"';
  return out;
}

}  // namespace vex
