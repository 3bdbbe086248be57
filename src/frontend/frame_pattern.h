// File name patterns for a range of frames: one printf-style %d (optionally %0Nd) that the
// frame number fills in, and %% for a percent sign.
#pragma once

#include <optional>
#include <string>

namespace vex {

// The pattern with the frame number put in; nullopt with *problem set when the pattern does
// not have exactly one frame number.
std::optional<std::string> fillFramePattern(const std::string& pattern, int frame,
                                            std::string* problem);

}  // namespace vex
