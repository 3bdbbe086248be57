// Text in double quotes, as error messages name what they could not take.
#pragma once

#include <string>
#include <string_view>

namespace vex {

// Built by appending: GCC 12 sees overlapping copies in chains of string "+" that are not there.
inline std::string quotedText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

}  // namespace vex
