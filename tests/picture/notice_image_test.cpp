/*
 * Checks how a line of text becomes a small picture and how a text too wide for its place is cut.
 * noticeImage gives 32-bit pixels, the glyphs standing inside a two-pixel margin. fitNotice marks
 * a cut with two dots and keeps the end of the text; when words are followed by a path, it keeps
 * the words too, provided enough of the path still fits.
 */
#include "picture/notice_image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/font.h"

namespace vex {
namespace {

TEST(NoticeImage, DrawsTheGamesGlyphsInWhiteOnADarkBacking) {
  const NoticeImage image = noticeImage("P");
  ASSERT_EQ(image.width, 8 + 4);
  ASSERT_EQ(image.height, 8 + 4);
  const Glyph& glyph = glyphOf('P');
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inGlyph = x >= 2 && x < 10 && y >= 2 && y < 10;
      // The glyph's top bit is its leftmost pixel. The range test comes first, so a pixel in the
      // margin never indexes the glyph with a negative row.
      const bool ink = inGlyph && (glyph[static_cast<std::size_t>(y - 2)] & (0x80 >> (x - 2))) != 0;
      // Ink is opaque white; the rest is black at alpha C0, about three quarters opaque.
      EXPECT_EQ(image.pixels[static_cast<std::size_t>(y * image.width + x)],
                ink ? 0xFFFFFFFFu : 0xC0000000u)
          << x << "," << y;
    }
  }
}

TEST(NoticeImage, ALongTextKeepsItsEnd) {
  EXPECT_EQ(fitNotice("volume 50", 40), "volume 50");
  // The words alone fill the 20 columns, so the whole text is cut: two dots and its last 18
  // characters.
  EXPECT_EQ(fitNotice("screenshot saved as /home/me/Pictures/vexshard/shot.png", 20),
            "../vexshard/shot.png");
  EXPECT_EQ(fitNotice("screenshot saved as /home/me/Pictures/vexshard/shot.png", 20).size(), 20u);
}

TEST(NoticeImage, ALongPathIsShortenedFromItsLeftAfterTheWords) {
  struct Case {
    const char* text;
    int columns;
    const char* fitted;
  };
  // In 30 columns the 20 of the words and the two dots leave 8 for the path, just "vexshard". In
  // 29 only 7 would be left, and the words are given up instead.
  const Case cases[] = {
      {"screenshot saved in ~/Pictures/vexshard", 39, "screenshot saved in ~/Pictures/vexshard"},
      {"screenshot saved in /home/someone/Pictures/vexshard", 39,
       "screenshot saved in ..Pictures/vexshard"},
      {"screenshot saved in ~/a/very/long/way/to/Pictures/vexshard", 39,
       "screenshot saved in ..Pictures/vexshard"},
      {"screenshot saved in /home/someone/Pictures/vexshard", 30, "screenshot saved in ..vexshard"},
      // No room for enough of the path: the whole text's end.
      {"screenshot saved in /home/someone/Pictures/vexshard", 29, "..e/someone/Pictures/vexshard"},
      {"no path in this long notice at all", 20, "..long notice at all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitNotice(c.text, c.columns), c.fitted) << c.text << " in " << c.columns;
    EXPECT_LE(fitNotice(c.text, c.columns).size(), static_cast<std::size_t>(c.columns));
  }
}

}  // namespace
}  // namespace vex
