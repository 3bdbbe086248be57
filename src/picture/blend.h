// The blend of two neighbours by a tap's weight, one for each pixel format the enlargements
// write; inline, as they run for every pixel.
#pragma once

#include <cstdint>

namespace vex {

// 32-bit pixels of four 8-bit channels in any order, each byte blended on its own, the weight
// out of packedWeightOne: exactly as the window has always drawn.
inline constexpr int packedWeightOne = 256;
inline std::uint32_t blendPacked(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t evenBytes = 0x00FF00FFu;
  const std::uint32_t keep = packedWeightOne - weight;
  const std::uint32_t even = ((a & evenBytes) * keep + (b & evenBytes) * weight) >> 8;
  const std::uint32_t odd = ((a >> 8 & evenBytes) * keep + (b >> 8 & evenBytes) * weight);
  return (even & evenBytes) | (odd & ~evenBytes);
}

// One channel's values (a plane's, or red's of an RGB picture), the weight out of
// channelWeightOne, rounded: fine enough for 8-bit channels, and the blend stays within 16 bits,
// so the compiler can do many at once.
inline constexpr int channelWeightOne = 128;
inline std::int16_t blendChannel(int a, int b, int weight) {
  return static_cast<std::int16_t>(a + (((b - a) * weight + channelWeightOne / 2) >> 7));
}
static_assert(channelWeightOne == 1 << 7);

}  // namespace vex
