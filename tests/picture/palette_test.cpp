#include "picture/palette.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

// Colour 4 is red (AA0000); in mode 2 every index but 0 is white.
TEST(Palette, EachFormatPacksTheModesColours) {
  struct Case {
    int mode;
    std::uint32_t argb, abgr;
  };
  const Case cases[] = {{7, 0xFFAA0000u, 0xFF0000AAu}, {2, 0xFFFFFFFFu, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    Display display;
    if (c.mode == 7) display.setScreenMode(7, 0, 0, 1);
    if (c.mode == 2) display.setScreenMode(2);
    EXPECT_EQ(paletteOf<16>(display, opaqueArgb)[4], c.argb) << "mode " << c.mode;
    EXPECT_EQ(paletteOf<16>(display, opaqueAbgr)[4], c.abgr) << "mode " << c.mode;
    EXPECT_EQ(paletteOf<16>(display, opaqueArgb)[0], 0xFF000000u) << "mode " << c.mode;
  }
}

// The channel tables cover every index a byte holds, the colours repeating past 15.
TEST(Palette, TheChannelTablesHoldEachIndexsRedGreenAndBlue) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  const std::array<ChannelTable, 3> tables = paletteTables(display);
  for (const std::size_t index : {std::size_t{4}, std::size_t{20}}) {
    EXPECT_EQ(tables[0][index], 0xAA) << index;
    EXPECT_EQ(tables[1][index], 0x00) << index;
    EXPECT_EQ(tables[2][index], 0x00) << index;
  }
}

}  // namespace
}  // namespace vex
