// The port's notices to the player (paused, volume, screenshot saved, ...) as pictures in the
// game's own 8x8 font, for a frontend to draw over its picture; never part of the game's pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vex {

struct NoticeImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // ARGB, row by row
};

// The text in white on a dark, slightly see-through backing with a border of two pixels.
NoticeImage noticeImage(std::string_view text);

// At most `columns` characters. A longer text keeps its words up to a path (from "/" or "~/"),
// and the path's end after ".."; when there is no room for that, the whole text's end.
std::string fitNotice(std::string_view text, int columns);

}  // namespace vex
