// VEX in block letters. The first stored row is shown again at the bottom, so E and X are
// drawn symmetric top to bottom around it and the V stands in the four rows between.
#include "present/title_picture.h"

#include <string_view>

namespace vex {
namespace {

constexpr char fullBlock = static_cast<char>(219);

// '#' is a full block, ' ' a blank.
constexpr std::array<std::string_view, 5> pictureArt{{
    "        ###### ##   ## ",
    "##   ## ##      ## ##  ",
    "##   ## #####    ###   ",
    " ## ##  ##       ###   ",
    "  ###   ##      ## ##  ",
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
