/*
 * Picks the container from a file name and turns a palette's RGB tables into luma and
 * colour-difference tables, so the matrix runs once per colour index and not for each pixel.
 */
#include "video/video_encoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

namespace vex {

std::optional<VideoContainer> videoContainerFor(std::string_view path) {
  // Only the last suffix counts, and a bare ".mp4" has no extension, so it gives nullopt.
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp4") return VideoContainer::mp4;
  if (extension == ".webm") return VideoContainer::webm;
  return std::nullopt;
}

std::array<ChannelTable, 3> yuvTables(const std::array<ChannelTable, 3>& rgb) {
  // Rows: luma, blue difference, red difference; columns: weights of red, green, blue.
  constexpr double matrix[3][3] = {
      {65.481, 128.553, 24.966}, {-37.797, -74.203, 112.0}, {112.0, -93.786, -18.214}};
  constexpr double offset[3] = {16, 128, 128};
  std::array<ChannelTable, 3> yuv{};
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t plane = 0; plane < 3; ++plane) {
      double value = offset[plane];
      for (std::size_t c = 0; c < 3; ++c) value += matrix[plane][c] * rgb[c][i] / 255.0;
      // White gives luma 16 + 65.481 + 128.553 + 24.966 = 235 and both differences 128; pure blue
      // gives blue difference 128 + 112 = 240.
      yuv[plane][i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
  return yuv;
}

}  // namespace vex
