// Reading a whole text as one decimal number, in std::from_chars's form (no '+' in front, no
// hex, no blanks), also where the C++ library has no floating-point from_chars (the browser
// build's).
#pragma once

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace vex {

inline bool readDecimal(std::string_view text, double& value) {
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
#else
  // strtod reads the same decimals in the C locale once the other forms it takes are turned
  // away.
  if (text.empty() || text.front() == '+' ||
      text.find_first_not_of("0123456789.+-eE") != std::string_view::npos)
    return false;
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
#endif
}

}  // namespace vex
