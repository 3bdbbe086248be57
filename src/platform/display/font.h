// The 8x8 glyphs of all 256 characters of the PC character set (code page 437).
#pragma once

#include <array>
#include <cstdint>

namespace vex {

// Eight rows from the top; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

const Glyph& glyphOf(std::uint8_t code);

}  // namespace vex
