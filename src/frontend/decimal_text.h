// The shortest decimal text that reads back to exactly the same single or double, in
// std::to_chars's plain form: fixed or scientific, whichever is shorter, fixed on a tie.
#pragma once

#include <string>

namespace vex {

std::string shortestDecimal(float value);
std::string shortestDecimal(double value);

// The same text built from printf and strtod alone, for a C++ library without floating-point
// to_chars (the browser build's); shortestDecimal uses it there.
std::string shortestDecimalByPrintf(float value);
std::string shortestDecimalByPrintf(double value);

}  // namespace vex
