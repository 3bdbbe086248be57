// Enlarged pictures: whole factors copy pixels; the 4:3 stretch blends the rows it splits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "picture/picture_scale.h"

namespace vex {
namespace {

// An indexed picture and its colours' red, green and blue.
struct Source {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::array<ChannelTable, 3> palette{};
};

RgbImage scaled(const Source& source, PictureScale scale) {
  return scaledPicture(source.indices, source.width, source.height, source.palette, scale);
}

// A picture whose rows are grey levels: row y in colour y.
Source column(const std::vector<std::uint8_t>& levels, int width = 1) {
  Source picture{width, static_cast<int>(levels.size()), {}, {}};
  for (std::size_t y = 0; y < levels.size(); ++y) {
    picture.indices.insert(picture.indices.end(), static_cast<std::size_t>(width),
                           static_cast<std::uint8_t>(y));
    for (ChannelTable& channel : picture.palette) channel[y] = levels[y];
  }
  return picture;
}

std::vector<std::uint8_t> levelsOf(const RgbImage& picture) {
  std::vector<std::uint8_t> levels;
  const auto stride = static_cast<std::size_t>(picture.width) * 3;
  for (std::size_t i = 0; i < picture.rgb.size(); i += stride) levels.push_back(picture.rgb[i]);
  return levels;
}

std::vector<std::uint8_t> rgbOf(const Source& source) {
  std::vector<std::uint8_t> rgb;
  for (std::uint8_t index : source.indices) {
    for (const ChannelTable& channel : source.palette) rgb.push_back(channel[index]);
  }
  return rgb;
}

TEST(PictureScale, AWholeFactorCopiesEachPixelIntoASquare) {
  Source source{2, 1, {0, 1}, {}};
  source.palette = {ChannelTable{10, 40}, ChannelTable{20, 50}, ChannelTable{30, 60}};
  const RgbImage out = scaled(source, {2, false});
  EXPECT_EQ(out.width, 4);
  EXPECT_EQ(out.height, 2);
  const std::vector<std::uint8_t> row{10, 20, 30, 10, 20, 30, 40, 50, 60, 40, 50, 60};
  std::vector<std::uint8_t> both = row;
  both.insert(both.end(), row.begin(), row.end());
  EXPECT_EQ(out.rgb, both);
}

TEST(PictureScale, FactorOneIsTheSamePicture) {
  const Source source = column({0, 255, 7}, 2);
  EXPECT_EQ(scaled(source, {1, false}).rgb, rgbOf(source));
}

struct AspectCase {
  int width;
  int height;
  int factor;
  int outWidth;
  int outHeight;
};

TEST(PictureScale, TheAspectCorrectionMakesFourByThree) {
  // clang-format off
  //                           width height factor  out width  out height
  const AspectCase cases[] = {{320,  200,   1,      320,       240},   // the play screen
                              {640,  200,   1,      640,       480},   // title and farewell
                              {32,   20,    4,      128,       96},
                              {64,   20,    2,      128,       96}};
  // clang-format on
  for (const AspectCase& c : cases) {
    Source source{c.width, c.height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(c.width * c.height), 9)};
    const RgbImage out = scaled(source, {c.factor, true});
    EXPECT_EQ(out.width, c.outWidth) << c.width << "x" << c.height << " times " << c.factor;
    EXPECT_EQ(out.height, c.outHeight) << c.width << "x" << c.height << " times " << c.factor;
    EXPECT_EQ(out.rgb.size(), static_cast<std::size_t>(c.outWidth * c.outHeight) * 3);
  }
}

TEST(PictureScale, RowsTheStretchSplitsAreBlendedByTheirShares) {
  // 20 by 4 becomes 20 by 15: each out row covers 4/15 of a source row.
  const std::vector<std::uint8_t> source{0, 100, 200, 40};
  const RgbImage out = scaled(column(source, 20), {1, true});
  ASSERT_EQ(out.height, 15);
  const std::vector<std::uint8_t> levels = levelsOf(out);
  EXPECT_EQ(levels.front(), 0);
  EXPECT_EQ(levels.back(), 40);
  // Out row 3 spans 12/15 to 16/15: three parts of source row 0 to one of row 1.
  EXPECT_EQ(levels[3], 25);
  for (std::size_t y = 0; y < levels.size(); ++y) {
    const std::uint8_t first = source[y * 4 / 15];
    const std::uint8_t last = source[((y + 1) * 4 - 1) / 15];
    EXPECT_GE(levels[y], std::min(first, last)) << "row " << y;
    EXPECT_LE(levels[y], std::max(first, last)) << "row " << y;
  }
}

}  // namespace
}  // namespace vex
