// The page's colours in whatever form a picture's pixels take: the one way from a colour index to
// the red, green and blue the display gives it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "picture/sharp_scaler.h"
#include "platform/display/display.h"

namespace vex {

// Colour indices 0 to count - 1 in the display's current mode, each made a pixel by pack.
template <std::size_t count, typename Pack>
auto paletteOf(const Display& display, Pack pack) {
  std::array<decltype(pack(Rgb{})), count> colours{};
  for (std::size_t i = 0; i < count; ++i) {
    colours[i] = pack(display.colourOf(static_cast<std::uint8_t>(i)));
  }
  return colours;
}

// Opaque 32-bit pixels: ARGB as the window's textures hold them, ABGR as the page's canvas
// (red first in memory).
inline std::uint32_t opaqueArgb(Rgb colour) {
  return 0xFF000000u | std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
}
inline std::uint32_t opaqueAbgr(Rgb colour) {
  return 0xFF000000u | std::uint32_t{colour.b} << 16 | std::uint32_t{colour.g} << 8 | colour.r;
}
inline Rgb asRgb(Rgb colour) { return colour; }

// The current mode's colours as red, green and blue tables by colour index, for the channel
// scalers.
std::array<ChannelTable, 3> paletteTables(const Display& display);

}  // namespace vex
