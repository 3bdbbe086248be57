/*
 * Stamps each byte's glyph side by side into one row of ARGB pixels, and separately shortens a
 * text to a number of columns; an empty text gives a picture of backing alone.
 */
#include "picture/notice_image.h"

#include <algorithm>

#include "platform/display/font.h"

namespace vex {
namespace {

constexpr int border = 2;
constexpr int glyphSize = 8;
constexpr std::uint32_t ink = 0xFFFFFFFFu;
constexpr std::uint32_t backing = 0xC0000000u;

}  // namespace

NoticeImage noticeImage(std::string_view text) {
  NoticeImage image;
  image.width = static_cast<int>(text.size()) * glyphSize + 2 * border;
  image.height = glyphSize + 2 * border;
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), backing);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = glyphOf(static_cast<std::uint8_t>(text[i]));
    for (int row = 0; row < glyphSize; ++row) {
      for (int column = 0; column < glyphSize; ++column) {
        // The top bit of a glyph's byte is its leftmost column.
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
        const int x = border + static_cast<int>(i) * glyphSize + column;
        const int y = border + row;
        image.pixels[static_cast<std::size_t>(y * image.width + x)] = ink;
      }
    }
  }
  return image;
}

std::string fitNotice(std::string_view text, int columns) {
  // At least 3, so that the dots and one character fit and the subtraction below cannot wrap.
  const auto limit = static_cast<std::size_t>(std::max(columns, 3));
  if (text.size() <= limit) return std::string(text);
  // npos is the largest value, so the earlier match wins.
  const std::size_t path = std::min(text.find(" /"), text.find(" ~/"));
  const std::size_t words = path == std::string_view::npos ? 0 : path + 1;
  // Too little of the path would be left to tell it by.
  const std::size_t shortestPathEnd = 8;
  // With a limit of 20 and " /" found at 5, words is 6 and 6 + 2 + 8 fits: 6 characters, the dots
  // and the last 12 remain.
  const std::size_t kept = words + 2 + shortestPathEnd <= limit ? words : 0;
  return std::string(text.substr(0, kept)) + ".." +
         std::string(text.substr(text.size() - (limit - kept - 2)));
}

}  // namespace vex
