// The character tests that the two macro string readers and the demo reader share.
#pragma once

namespace vex {

// Blanks and tabs: the readers skip both.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Commands are read without regard to case; only ASCII letters change.
constexpr char upperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace vex
