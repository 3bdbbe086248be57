// File name patterns for a range of frames: one printf-style %d (optionally %0Nd) that the
// frame number fills in, and %% for a percent sign.
#pragma once

#include <string>

#include "platform/parsed.h"

namespace vex {

// The pattern with the frame number put in; refused when the pattern does not have exactly one
// frame number.
Parsed<std::string> fillFramePattern(const std::string& pattern, int frame);

}  // namespace vex
