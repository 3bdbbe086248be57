// Code page 437 to Unicode, for text dumps of the screen.
#pragma once

#include <cstdint>
#include <string>

namespace vex {

// The Unicode character a code stands for; 0 to 31 are their graphic symbols (smiley, ...).
char32_t unicodeOf(std::uint8_t code);

// Appends the code's character to out as UTF-8.
void appendUtf8(std::uint8_t code, std::string& out);

}  // namespace vex
