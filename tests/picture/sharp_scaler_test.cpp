/*
 * Checks scaling an indexed picture to another size by taps: for each target pixel, two source
 * positions and the weight of the second, in parts of channelWeightOne. The first tests look at
 * the taps alone, the later ones at finished pixels from SharpScaler, which writes one channel,
 * and sharpScale, which gives whole RGB. The last test compares with plainScale, which uses the
 * same axisTaps, so an error in the taps themselves can only show in the tests before it.
 */
#include "picture/sharp_scaler.h"

#include <gtest/gtest.h>

#include <numeric>

#include "picture/blend.h"

namespace vex {
namespace {

TEST(SharpScaler, AWholeFactorOnlyRepeatsPixels) {
  const std::vector<AxisTap> taps = axisTaps(4, 12, AxisFilter::area, channelWeightOne);
  for (int x = 0; x < 12; ++x) {
    // The second position is not checked, as a weight of 0 makes it irrelevant.
    EXPECT_EQ(taps[static_cast<std::size_t>(x)].first, x / 3) << x;
    EXPECT_EQ(taps[static_cast<std::size_t>(x)].secondWeight, 0) << x;
  }
}

// Over all target pixels, the weight each source pixel gets: equal for every source pixel is
// what keeps every row equally tall.
std::vector<int> weightPerSource(int source, int target) {
  std::vector<int> weights(static_cast<std::size_t>(source));
  for (const AxisTap& tap : axisTaps(source, target, AxisFilter::area, channelWeightOne)) {
    // A tap hands out exactly channelWeightOne between its two source pixels, so the total over
    // all taps is exact even where single weights were rounded.
    weights[static_cast<std::size_t>(tap.first)] += channelWeightOne - tap.secondWeight;
    weights[static_cast<std::size_t>(tap.second)] += tap.secondWeight;
  }
  return weights;
}

struct AxisCase {
  int source;
  int target;
};

TEST(SharpScaler, EverySourceRowGetsTheSameShare) {
  const AxisCase cases[] = {{200, 720}, {200, 960},  {200, 240}, {320, 1280},
                            {640, 960}, {200, 1080}, {640, 320}};
  for (const AxisCase& c : cases) {
    const std::vector<int> weights = weightPerSource(c.source, c.target);
    // From 200 to 720 each source row is due 3.6 times channelWeightOne, cut to a whole number.
    // When shrinking, 640 to 320, it is due half.
    const int share = c.target * channelWeightOne / c.source;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      // The weights are whole numbers: each of a row's few target pixels may round by one.
      EXPECT_NEAR(weights[i], share, 2) << c.source << " to " << c.target << ", source pixel " << i;
    }
    EXPECT_EQ(std::accumulate(weights.begin(), weights.end(), 0), c.target * channelWeightOne);
    // A seam is blended over one target pixel at most.
    int blended = 0;
    for (const AxisTap& tap : axisTaps(c.source, c.target, AxisFilter::area, channelWeightOne)) {
      blended += tap.secondWeight != 0 ? 1 : 0;
    }
    EXPECT_LE(blended, c.source) << c.source << " to " << c.target;
  }
}

ChannelTable identity() {
  // Index i gives value i, so the source bytes can be read directly as levels.
  ChannelTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i);
  return table;
}

TEST(SharpScaler, OnlyTheSeamsBetweenEnlargedRowsAreBlended) {
  // 2 rows to 3: enlarged to 4 rows (2 each), then 4 to 3: the middle row mixes both.
  const std::vector<std::uint8_t> source{0, 255};
  std::vector<std::uint8_t> target(3);
  SharpScaler(1, 2, 1, 3).scale(source, identity(), target.data(), 1);
  // The middle row is half of each: (255 * 64 + 64) >> 7 = 128, the 127.5 rounded up.
  EXPECT_EQ(target, (std::vector<std::uint8_t>{0, 128, 255}));
}

TEST(SharpScaler, LooksColoursUpAndScalesIntoAStridedFrame) {
  const std::vector<std::uint8_t> source{1, 2};
  // One table a channel, indexed by colour: colour 1 is (10, 20, 30) and colour 2 is (40, 50, 60).
  // Entry 0 is unused by this source.
  const std::array<ChannelTable, 3> palette{ChannelTable{0, 10, 40}, ChannelTable{0, 20, 50},
                                            ChannelTable{0, 30, 60}};
  const RgbImage scaled = sharpScale(source, 2, 1, palette, 4, 2);
  const std::vector<std::uint8_t> row{10, 20, 30, 10, 20, 30, 40, 50, 60, 40, 50, 60};
  std::vector<std::uint8_t> both = row;
  both.insert(both.end(), row.begin(), row.end());
  EXPECT_EQ(scaled.rgb, both);
  std::vector<std::uint8_t> frame(2 * 6, 7);  // rows of 4 bytes and 2 spare
  // The stride of 6 is wider than the 4 pixels of a row. The two bytes left over in each row must
  // keep their 7, since they are not the scaler's to write.
  SharpScaler(2, 1, 4, 2).scale(source, palette[0], frame.data(), 6);
  EXPECT_EQ(frame, (std::vector<std::uint8_t>{10, 10, 40, 40, 7, 7, 10, 10, 40, 40, 7, 7}));
}

// Every pixel worked out from the taps alone: what the scaler's shortcuts (columns repeated,
// rows copied, unblended rows) must give exactly.
std::vector<std::uint8_t> plainScale(const std::vector<std::uint8_t>& source, int sourceWidth,
                                     int sourceHeight, const ChannelTable& values, int width,
                                     int height) {
  const auto columns = axisTaps(sourceWidth, width, AxisFilter::area, channelWeightOne);
  const auto rows = axisTaps(sourceHeight, height, AxisFilter::area, channelWeightOne);
  // Weights are in 128ths, and adding 64 rounds to the nearest. A falling step shifts a negative
  // number, which rounds down: from 255 to 0 at weight 64 it is 255 - 127 = 128, the same as the
  // rising step gives.
  const auto blend = [](int a, int b, int w) { return a + (((b - a) * w + 64) >> 7); };
  const auto at = [&](int x, int y) {
    return values[source[static_cast<std::size_t>(y * sourceWidth + x)]];
  };
  std::vector<std::uint8_t> out;
  for (const AxisTap& row : rows) {
    for (const AxisTap& column : columns) {
      // Columns are blended first and rounded, then rows. The order is part of the expected
      // result, because rounding the other way about can differ by one.
      const int upper =
          blend(at(column.first, row.first), at(column.second, row.first), column.secondWeight);
      const int lower =
          blend(at(column.first, row.second), at(column.second, row.second), column.secondWeight);
      out.push_back(static_cast<std::uint8_t>(blend(upper, lower, row.secondWeight)));
    }
  }
  return out;
}

TEST(SharpScaler, ItsShortcutsGiveWhatEveryPixelsTapsGive) {
  struct Size {
    int sourceWidth, sourceHeight, width, height;
  };
  ChannelTable values{};
  // The products wrap at 256, but 37 is odd, so all 256 indices still get different values and a
  // wrong lookup cannot pass unseen.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>(i * 37);
  // The sizes mix the cases: columns at a whole factor of 3 with rows at 3.6, both at 1.5, uneven
  // factors such as 3.125 and 30/7, and no scaling at all.
  for (const Size& size :
       {Size{320, 200, 960, 720}, Size{320, 200, 480, 360}, Size{640, 200, 960, 720},
        Size{320, 200, 1000, 750}, Size{7, 5, 30, 11}, Size{5, 4, 5, 4}}) {
    // The 16 colours (looked up by pairs where the columns come in pairs), and any index.
    for (const std::size_t colours : {16u, 256u}) {
      std::vector<std::uint8_t> source(
          static_cast<std::size_t>(size.sourceWidth * size.sourceHeight));
      for (std::size_t i = 0; i < source.size(); ++i) {
        // The i / 13 term keeps rows apart. With 16 colours i * 7 alone repeats every 16 pixels,
        // so all rows of a 320-wide source would be equal and reading the wrong row would go
        // unnoticed.
        source[i] = static_cast<std::uint8_t>((i * 7 + i / 13) % colours);
      }
      std::vector<std::uint8_t> scaled(static_cast<std::size_t>(size.width * size.height));
      SharpScaler(size.sourceWidth, size.sourceHeight, size.width, size.height)
          .scale(source, values, scaled.data(), size.width);
      // The match has to be exact, with no tolerance for rounding.
      EXPECT_EQ(scaled, plainScale(source, size.sourceWidth, size.sourceHeight, values, size.width,
                                   size.height))
          << size.sourceWidth << "x" << size.sourceHeight << " to " << size.width << "x"
          << size.height << ", " << colours << " colours";
    }
  }
}

}  // namespace
}  // namespace vex
