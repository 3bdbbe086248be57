/*
 * Splits the current mode's 256 colours into one table per channel, as the scaler takes one
 * channel at a time.
 */
#include "picture/palette.h"

namespace vex {

std::array<ChannelTable, 3> paletteTables(const Display& display) {
  const auto colours = paletteOf<256>(display, asRgb);
  std::array<ChannelTable, 3> tables{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    tables[0][i] = colours[i].r;
    tables[1][i] = colours[i].g;
    tables[2][i] = colours[i].b;
  }
  return tables;
}

}  // namespace vex
