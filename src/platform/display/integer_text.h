// Numbers as the game's strings write them: sign position then digits, no trailing blank
// (" 160", "-3"). Inline, since a frame writes three for every object it draws.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vex {
namespace integer_text_detail {

// "00" to "99", so a pair of digits is one look-up.
inline constexpr std::array<char, 200> digitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// 0 to 999 written out, the first digit in the lowest byte and the length in the highest: the
// numbers of a frame's strings (places on the page, angles, sizes) are nearly all below 1,000,
// and one look-up writes any of them.
inline constexpr std::array<std::uint32_t, 1000> textsBelowThousand = [] {
  std::array<std::uint32_t, 1000> texts{};
  for (std::uint32_t value = 0; value < 1000; ++value) {
    const std::uint32_t length = value < 10 ? 1 : value < 100 ? 2 : 3;
    std::uint32_t text = 0;
    std::uint32_t rest = value;
    for (std::uint32_t i = length; i-- > 0; rest /= 10) text |= ('0' + rest % 10) << (8 * i);
    texts[value] = text | length << 24;
  }
  return texts;
}();

// One to four digits, no leading zeros, with neither a loop nor a branch on the length: the
// lengths of a frame's numbers vary at random, and each mispredicted branch costs more than the
// whole. Stores four bytes whatever the length.
inline int writeSmallMagnitude(unsigned magnitude, char* out) {
  if (magnitude < 1000) {
    const std::uint32_t text = textsBelowThousand[magnitude];
    std::memcpy(out, &text, 4);
    return static_cast<int>(text >> 24);
  }
  std::uint32_t digits = 0;  // four digits, the first in the lowest byte
  std::memcpy(&digits, &digitPairs[2 * (magnitude / 100)], 2);
  std::uint16_t low = 0;
  std::memcpy(&low, &digitPairs[2 * (magnitude % 100)], 2);
  digits |= std::uint32_t{low} << 16;
  const int length = 1 + int{magnitude >= 10} + int{magnitude >= 100} + int{magnitude >= 1000};
  digits >>= 8 * (4 - length);  // the leading zeros dropped
  std::memcpy(out, &digits, 4);
  return length;
}

}  // namespace integer_text_detail

// Writes into out, returns the length; out needs 7 chars for any int16 value and 21 for any
// long (bytes past the length may be written). Never allocates.
inline int writeIntegerText(long value, char* out) {
  // Through unsigned so the most negative long has a magnitude too.
  unsigned long magnitude = static_cast<unsigned long>(value);
  if (value < 0) magnitude = 0UL - magnitude;
  out[0] = value < 0 ? '-' : ' ';
  if (magnitude < 10000) {
    return 1 + integer_text_detail::writeSmallMagnitude(static_cast<unsigned>(magnitude), out + 1);
  }
  constexpr int digitsMax = 20;
  const char* end = std::to_chars(out + 1, out + 1 + digitsMax, magnitude).ptr;
  return static_cast<int>(end - out);
}

}  // namespace vex
