// The shortest decimal text that reads back to exactly the same single or double, in
// std::to_chars's plain form: fixed or scientific, whichever is shorter, fixed on a tie.
#pragma once

#include <cstddef>
#include <string>

namespace vex {

// Room for any single's shortest text: "-1.1754944e-38" is the longest.
inline constexpr std::size_t shortestSingleCapacity = 16;

// Writes the single's shortest text at out, which has shortestSingleCapacity bytes of room, in
// every build (with Dragonbox, bytes identical to std::to_chars); returns the end of the text.
char* writeShortestDecimal(float value, char* out);

std::string shortestDecimal(float value);
std::string shortestDecimal(double value);

// The same text built from printf and strtod alone, for a C++ library without floating-point
// to_chars (the browser build's); shortestDecimal(double) uses it there.
std::string shortestDecimalByPrintf(float value);
std::string shortestDecimalByPrintf(double value);

}  // namespace vex
