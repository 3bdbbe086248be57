/*
 * Checks how a short notice becomes a pixel image built from the font's glyphs, and how its text
 * is trimmed to a character limit.
 */
#include "sdl/notice_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/font.h"

namespace vex {
namespace {

TEST(NoticeOverlay, DrawsTheGamesGlyphsInWhiteOnADarkBacking) {
  const NoticeImage image = noticeImage("P");
  ASSERT_EQ(image.width, 8 + 4);
  ASSERT_EQ(image.height, 8 + 4);
  const Glyph& glyph = glyphOf('P');
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inGlyph = x >= 2 && x < 10 && y >= 2 && y < 10;
      // The high bit is the leftmost column: x 2 tests 0x80, x 9 tests 0x01. inGlyph comes first
      // because the margin would give a negative index or shift.
      const bool ink = inGlyph && (glyph[static_cast<std::size_t>(y - 2)] & (0x80 >> (x - 2))) != 0;
      EXPECT_EQ(image.pixels[static_cast<std::size_t>(y * image.width + x)],
                ink ? 0xFFFFFFFFu : 0xC0000000u)
          << x << "," << y;
    }
  }
}

TEST(NoticeOverlay, ALongTextKeepsItsEnd) {
  EXPECT_EQ(fitNotice("volume 50", 40), "volume 50");
  // The two dots count towards the limit: 2 + 18 kept characters make 20.
  EXPECT_EQ(fitNotice("screenshot saved as /home/me/Pictures/vexshard/shot.png", 20),
            "../vexshard/shot.png");
  EXPECT_EQ(fitNotice("screenshot saved as /home/me/Pictures/vexshard/shot.png", 20).size(), 20u);
}

}  // namespace
}  // namespace vex
