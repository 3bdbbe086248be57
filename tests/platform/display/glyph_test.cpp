// The glyph table and the code page mapping.
#include <gtest/gtest.h>

#include <set>

#include "platform/display/cp437.h"
#include "platform/display/font.h"

namespace vex {
namespace {

// A glyph is eight bytes, one for each row from the top, and a set bit is a lit pixel.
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
    // These three codes share the empty glyph, so they are kept out of the set, where the second
    // of them would count as a repeat.
    const bool blankCode = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(isBlank(glyph), blankCode) << "code " << code;
    if (!blankCode) {
      // The insertion reports false when an equal glyph is already there, which finds duplicates
      // without comparing every pair.
      EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
    }
  }
}

struct BlockCase {
  int code;
  Glyph rows;
};

// The highest bit is the leftmost pixel: 0xF0 lights the left half of a row, as in code 221, and
// 0x0F the right half. Codes 220 and 223 fill the lower and upper four rows.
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

// Of the 64 pixels in a cell, the three shades light a quarter, a half and three quarters.
TEST(Glyphs, ShadesGrowDarkerInOrder) {
  EXPECT_EQ(litPixels(176), 16);
  EXPECT_EQ(litPixels(177), 32);
  EXPECT_EQ(litPixels(178), 48);
}

TEST(Glyphs, BoxDrawingLinesMeetAtTheCellEdges) {
  // A single horizontal line continues from one cell into the next; a vertical one likewise.
  for (int code : {196, 197, 193, 194}) {
    const Glyph& g = glyphOf(static_cast<std::uint8_t>(code));
    // Row 3 must be lit from side to side, or a line would show a gap between neighbouring cells.
    EXPECT_EQ(g[3], 0xFF) << code;
  }
  for (int code : {179, 197, 180, 195}) {
    const Glyph& g = glyphOf(static_cast<std::uint8_t>(code));
    // The vertical stroke uses the fourth pixel from the left, and has to reach the top and the
    // bottom row to join the cells above and below.
    EXPECT_EQ(g[0] & 0x10, 0x10) << code;
    EXPECT_EQ(g[7] & 0x10, 0x10) << code;
  }
}

struct MappingCase {
  int code;
  char32_t unicode;
};

// Codes below 0x20 stand for pictures here and not for control characters: 0x03 is a heart.
// Printable ASCII maps to itself.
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

// Codes 32 and 255 look alike as glyphs but must still differ here: one is a space, the other a
// no-break space.
TEST(CodePage, EveryCodeButNulMapsToADifferentCharacter) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    EXPECT_TRUE(seen.insert(unicodeOf(static_cast<std::uint8_t>(code))).second) << code;
  }
}

}  // namespace
}  // namespace vex
