/*
 * Checks scaling from its parts upward: the taps along one axis, the blend of two packed colours,
 * then whole pages. A tap names two source positions and the weight of the second. SurfaceScaler
 * remembers its sizes and what it last drew, so configure comes before scale, and a repeated scale
 * reports just the rows that changed. plainScale builds its answer from the same axisTaps and
 * blendPacked, so it tests how the scaler uses them and leaves their own values to the earlier
 * tests.
 */
#include "picture/surface_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/blend.h"

namespace vex {
namespace {

// 6 / 2 = 3, so no output position straddles two sources. The second index then repeats the first,
// which keeps it valid although its weight is zero.
TEST(SurfaceScaler, AFactorThatFitsExactlyRepeatsWithNoBlend) {
  const std::vector<AxisTap> taps = axisTaps(2, 6, AxisFilter::centreLinear, packedWeightOne);
  const std::vector<AxisTap> expected{{0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                      {1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
  EXPECT_EQ(taps, expected);
}

TEST(SurfaceScaler, SharpBlendsOnlyWhereTwoSourcesMeet) {
  // 200 rows shown 960 tall (4.8 each): the blended rows sit at the boundaries alone.
  const std::vector<AxisTap> taps = axisTaps(200, 960, AxisFilter::centreLinear, packedWeightOne);
  int blended = 0;
  for (std::size_t y = 0; y < taps.size(); ++y) {
    const AxisTap& tap = taps[y];
    if (tap.secondWeight == 0) {
      // An unblended row takes the source its top edge falls in: row 3 gives 600 / 960 = 0 and row
      // 6 gives 1200 / 960 = 1.
      EXPECT_EQ(tap.first, static_cast<int>(y * 200 / 960)) << y;
      continue;
    }
    ++blended;
    EXPECT_EQ(tap.second, tap.first + 1) << y;
  }
  EXPECT_GT(blended, 0);
  EXPECT_LE(blended, 200);  // at most one per boundary: every row keeps its full height
}

TEST(SurfaceScaler, NearestNeverBlends) {
  for (const AxisTap& tap : axisTaps(200, 960, AxisFilter::nearest, packedWeightOne))
    EXPECT_EQ(tap.secondWeight, 0);
}

TEST(SurfaceScaler, BlendsEachByteOnItsOwn) {
  struct Case {
    std::uint32_t a, b, weight, expected;
  };
  // The weight belongs to b and counts out of 256, with the fraction dropped: 255 * 128 / 256 =
  // 127.5 gives 7F. Equal colours must come back unchanged, so both products are added before the
  // division; dividing 18 * 56 and 18 * 200 apart would turn 0x12 into 0x11.
  const Case cases[] = {
      {0xFF000000u, 0xFFFFFFFFu, 0, 0xFF000000u},
      {0xFF000000u, 0xFFFFFFFFu, 128, 0xFF7F7F7Fu},
      {0x00FF00FFu, 0xFF00FF00u, 64, 0x3FBF3FBFu},
      {0x12345678u, 0x12345678u, 200, 0x12345678u},
  };
  for (const Case& c : cases) EXPECT_EQ(blendPacked(c.a, c.b, c.weight), c.expected) << c.weight;
}

// A 2x2 page shown 4x4: exact factors, so every output pixel is its source's colour.
TEST(SurfaceScaler, WritesOnlyTheRowsWhoseSourceChanged) {
  SurfaceScaler scaler;
  SurfaceScaler::Palette palette{};
  for (std::uint32_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | i;
  std::vector<std::uint8_t> page{1, 2, 3, 4};
  std::vector<std::uint32_t> out(16, 0);
  auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
  scaler.configure({2, 2}, {4, 4}, true);
  EXPECT_EQ(scaler.scale(page, palette, bytes, 16), (std::vector<RowSpan>{{0, 4}}));
  EXPECT_EQ(out[0], 0xFF000001u);
  EXPECT_EQ(out[3], 0xFF000002u);
  EXPECT_EQ(out[15], 0xFF000004u);
  EXPECT_TRUE(scaler.scale(page, palette, bytes, 16).empty());  // nothing changed
  page[2] = 5;
  // A span holds the first row and the row after the last. page[2] is in source row 1, which fills
  // output rows 2 and 3.
  EXPECT_EQ(scaler.scale(page, palette, bytes, 16), (std::vector<RowSpan>{{2, 4}}));
  EXPECT_EQ(out[8], 0xFF000005u);
  scaler.invalidate();
  EXPECT_EQ(scaler.scale(page, palette, bytes, 16), (std::vector<RowSpan>{{0, 4}}));
}

// Every pixel from the taps alone, with no shortcut: what the scaler must give exactly.
std::vector<std::uint32_t> plainScale(const std::vector<std::uint8_t>& page, Size source,
                                      Size output, const SurfaceScaler::Palette& palette,
                                      bool sharp) {
  const AxisFilter filter = sharp ? AxisFilter::centreLinear : AxisFilter::nearest;
  const auto columns = axisTaps(source.w, output.w, filter, packedWeightOne);
  const auto rows = axisTaps(source.h, output.h, filter, packedWeightOne);
  const auto at = [&](int x, int y) {
    return palette[page[static_cast<std::size_t>(y * source.w + x)]];
  };
  // Columns are blended before rows. Each blend drops a fraction, so the other order could change
  // the low bits, and the comparison is exact.
  const auto across = [&](const AxisTap& column, int y) {
    return blendPacked(at(column.first, y), at(column.second, y),
                       static_cast<std::uint32_t>(column.secondWeight));
  };
  std::vector<std::uint32_t> out;
  for (const AxisTap& row : rows) {
    for (const AxisTap& column : columns) {
      out.push_back(blendPacked(across(column, row.first), across(column, row.second),
                                static_cast<std::uint32_t>(row.secondWeight)));
    }
  }
  return out;
}

TEST(SurfaceScaler, ItsShortcutsGiveWhatEveryPixelsTapsGive) {
  struct Case {
    Size source, output;
    bool sharp;
  };
  const Case cases[] = {{{7, 5}, {28, 13}, true},  // columns repeated whole
                        {{7, 5}, {30, 13}, true},
                        {{7, 5}, {30, 13}, false},
                        {{7, 5}, {7, 5}, true}};
  SurfaceScaler::Palette palette{};
  for (std::uint32_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | i * 0x0F1D2Bu;
  for (const Case& c : cases) {
    std::vector<std::uint8_t> page(static_cast<std::size_t>(c.source.w * c.source.h));
    // Neighbours across differ by 7 and, at width 7, neighbours below by 49 % 16 = 1, so a blend
    // with the wrong source shows.
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i * 7 % 16);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.output.w * c.output.h));
    SurfaceScaler scaler;
    scaler.configure(c.source, c.output, c.sharp);
    scaler.scale(page, palette, reinterpret_cast<std::uint8_t*>(out.data()), c.output.w * 4);
    EXPECT_EQ(out, plainScale(page, c.source, c.output, palette, c.sharp))
        << c.source.w << "x" << c.source.h << " to " << c.output.w << "x" << c.output.h;
  }
}

}  // namespace
}  // namespace vex
