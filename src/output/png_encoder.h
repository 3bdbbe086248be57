// A PNG file's bytes from an RGB picture: the one part of writing a PNG that needs an encoder
// library. The build picks the backend, libpng/ natively and no_png/ in the browser.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vex {

// The PNG of width x height pixels, three bytes each, row by row; throws naming path (the
// file it is for) when it cannot be made.
std::vector<std::uint8_t> encodePng(const std::string& path, std::span<const std::uint8_t> rgb,
                                    int width, int height);

}  // namespace vex
