/*
 * Converts a palette of 256 colours into limited-range luma and colour-difference tables, so that
 * a pixel's index finds its value in each plane by lookup.
 */
#include "video/video_encoder.h"

#include <algorithm>
#include <cmath>

namespace vex {

std::array<ChannelTable, 3> yuvTables(const std::array<ChannelTable, 3>& rgb) {
  // Rows: luma, blue difference, red difference; columns: weights of red, green, blue.
  constexpr double matrix[3][3] = {
      {65.481, 128.553, 24.966}, {-37.797, -74.203, 112.0}, {112.0, -93.786, -18.214}};
  constexpr double offset[3] = {16, 128, 128};
  std::array<ChannelTable, 3> yuv{};
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t plane = 0; plane < 3; ++plane) {
      double value = offset[plane];
      // White (255, 255, 255) adds 219 to luma's 16, giving 235; its colour-difference weights sum
      // to 0, leaving 128.
      for (std::size_t c = 0; c < 3; ++c) value += matrix[plane][c] * rgb[c][i] / 255.0;
      yuv[plane][i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
  return yuv;
}

}  // namespace vex
