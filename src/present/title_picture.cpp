// VEX in block letters between two full bars; the bar is the first stored row, so showing it
// again at the bottom frames the letters instead of breaking them.
#include "present/title_picture.h"

#include <string_view>

namespace vex {
namespace {

constexpr char fullBlock = static_cast<char>(219);

// '#' is a full block, ' ' a blank.
constexpr std::array<std::string_view, 5> pictureArt{{
    "#######################",
    "##   ## ##      ##   ##",
    "##   ## #####     ###  ",
    " ## ##  ##        ###  ",
    "  ###   ##      ##   ##",
}};

}  // namespace

std::array<std::string, 5> titlePictureRows() {
  std::array<std::string, 5> rows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (char c : pictureArt[r]) rows[r] += c == '#' ? fullBlock : ' ';
  }
  return rows;
}

}  // namespace vex
