// The glyph table, the code page mapping, text dumps and PNG pictures of a page.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/cp437.h"
#include "platform/display/display.h"
#include "platform/display/font.h"
#include "platform/display/screenshot.h"

namespace vex {
namespace {

// Checks the ways a page's content leaves the display: as glyph bitmaps, as Unicode characters, as
// a UTF-8 text dump and as a PNG file. A glyph is eight bytes, one per pixel row with the leftmost
// pixel in the high bit, and the glyph tests examine those bits directly. The dump and picture
// tests first put text or pixels on a display; the pictures go through a temporary file that is
// read back with libpng and compared as RGB bytes.
bool isBlank(const Glyph& glyph) {
  for (std::uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

TEST(Glyphs, OnlyTheBlankCodesAreBlankAndEveryOtherGlyphIsItsOwn) {
  std::set<Glyph> seen;
  for (int code = 0; code < 256; ++code) {
    const Glyph& glyph = glyphOf(static_cast<std::uint8_t>(code));
    const bool blankCode = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(isBlank(glyph), blankCode) << "code " << code;
    if (!blankCode) {
      // The set refuses a glyph it already holds, so second turns false at a repeat. The three
      // blank codes share one pattern and are kept out of the set.
      EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
    }
  }
}

struct BlockCase {
  int code;
  Glyph rows;
};

TEST(Glyphs, BlockElementsCoverTheirPartOfTheCell) {
  const BlockCase cases[] = {
      {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {220, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {221, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
      {222, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
      {223, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
  };
  for (const BlockCase& c : cases)
    EXPECT_EQ(glyphOf(static_cast<std::uint8_t>(c.code)), c.rows) << c.code;
}

int litPixels(int code) {
  int count = 0;
  for (std::uint8_t row : glyphOf(static_cast<std::uint8_t>(code))) {
    for (int bit = 0; bit < 8; ++bit) count += (row >> bit) & 1;
  }
  return count;
}

TEST(Glyphs, ShadesGrowDarkerInOrder) {
  // Of the cell's 64 pixels, the three shades light a quarter, a half and three quarters.
  EXPECT_EQ(litPixels(176), 16);
  EXPECT_EQ(litPixels(177), 32);
  EXPECT_EQ(litPixels(178), 48);
}

TEST(Glyphs, BoxDrawingLinesMeetAtTheCellEdges) {
  // A single horizontal line continues from one cell into the next; a vertical one likewise.
  for (int code : {196, 197, 193, 194}) {
    const Glyph& g = glyphOf(static_cast<std::uint8_t>(code));
    // All eight bits of row 3 are set, so the line touches both sides and meets its neighbour in
    // the same row.
    EXPECT_EQ(g[3], 0xFF) << code;
  }
  for (int code : {179, 197, 180, 195}) {
    const Glyph& g = glyphOf(static_cast<std::uint8_t>(code));
    // The same bit in the top and bottom rows lets stacked cells join without a gap or a sideways
    // step.
    EXPECT_EQ(g[0] & 0x10, 0x10) << code;
    EXPECT_EQ(g[7] & 0x10, 0x10) << code;
  }
}

struct MappingCase {
  int code;
  char32_t unicode;
};

TEST(CodePage, CodesMapToTheirUnicodeCharacters) {
  const MappingCase cases[] = {
      {0x01, 0x263A}, {0x03, 0x2665}, {0x10, 0x25BA}, {0x11, 0x25C4}, {0x15, 0x00A7},
      {0x1E, 0x25B2}, {0x1F, 0x25BC}, {'A', 'A'},     {'~', '~'},     {0x7F, 0x2302},
      {0x80, 0x00C7}, {0x9B, 0x00A2}, {0xB0, 0x2591}, {0xB2, 0x2593}, {0xC9, 0x2554},
      {0xDB, 0x2588}, {0xDF, 0x2580}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xFB, 0x221A},
      {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const MappingCase& c : cases) {
    EXPECT_EQ(unicodeOf(static_cast<std::uint8_t>(c.code)), c.unicode) << "code " << c.code;
  }
}

// Code 255 looks blank like a space but maps to 0x00A0, so it too stays distinct.
TEST(CodePage, EveryCodeButNulMapsToADifferentCharacter) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    EXPECT_TRUE(seen.insert(unicodeOf(static_cast<std::uint8_t>(code))).second) << code;
  }
}

TEST(TextDump, HasTwentyFiveLinesOfEveryColumnInUtf8) {
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.setTextCursor(2, 2);
  display.printText("\x15\x82\xDB", false);
  const std::string dump = textDump(display, 0);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits at each newline and leaves start just past the last one, so text after the final
  // newline would make start differ from the dump's size.
  for (std::size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(dump.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 25U);
  EXPECT_EQ(start, dump.size());  // ends with a newline
  EXPECT_EQ(lines[0], std::string(40, ' '));
  // Cursor positions count from 1, so (2, 2) is the second line after one blank; 1 + 3 + 36 makes
  // the 40 columns. The three characters take 2, 2 and 3 bytes, so the line's size in bytes is 44,
  // not 40.
  EXPECT_EQ(lines[1], " \u00A7\u00E9\u2588" + std::string(36, ' '));
}

TEST(TextDump, ModeZeroHasEightyColumns) {
  Display display;
  display.printText("hi", false);
  const std::string dump = textDump(display, 0);
  // Each line is 80 one-byte characters and a newline.
  EXPECT_EQ(dump.size(), 25U * 81U);
  EXPECT_EQ(dump.substr(0, 3), "hi ");
}

// Returns three bytes per pixel, row after row without padding. On failure the result is empty and
// width and height keep the caller's values, so callers start them at 0 and assert the width
// before indexing.
std::vector<std::uint8_t> readPng(const std::string& path, png_uint_32& width,
                                  png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  // Must be set between the two read calls: it selects the conversion, and PNG_IMAGE_SIZE depends
  // on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  width = image.width;
  height = image.height;
  return rgb;
}

TEST(Png, WritesNativeResolutionInThePaletteColours) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "vexshard_display_test.png").string();
  Display display;
  display.setScreenMode(7, 0, 0, 1);
  display.drawMacro("C6 BM3,2 M3,2 C9 BM319,199 M319,199");
  writePng(path, display, 0);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<std::uint8_t> rgb = readPng(path, width, height);
  // Removed before the assertions, because a failed ASSERT leaves the test at once and would leave
  // the file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(width, 320U);
  ASSERT_EQ(height, 200U);
  auto at = [&](std::size_t x, std::size_t y) {
    // For (3, 2) this is (2 x 320 + 3) x 3 = 1929, the pixel's red byte.
    const std::size_t i = (y * 320 + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(3, 2), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(at(319, 199), (Rgb{0x55, 0x55, 0xFF}));
  EXPECT_EQ(at(0, 0), (Rgb{0, 0, 0}));
}

TEST(Png, TwoColourModeIsWhiteOnBlack) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "vexshard_display_test2.png").string();
  Display display;
  display.setScreenMode(2);
  display.drawMacro("BM639,0 M639,0");
  writePng(path, display, 0);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<std::uint8_t> rgb = readPng(path, width, height);
  std::filesystem::remove(path);
  ASSERT_EQ(width, 640U);
  // The last pixel of the first row: red at byte 1917 and blue at 1919.
  EXPECT_EQ(rgb[639 * 3], 0xFF);
  EXPECT_EQ(rgb[639 * 3 + 2], 0xFF);
}

TEST(Png, UnwritablePathIsReportedWithThePath) {
  Display display;
  const std::string path = "/nonexistent-dir/for/sure/picture.png";
  try {
    writePng(path, display, 0);
    // Reached only when writePng returns normally; without it a silent failure to write would pass
    // the test.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vex
