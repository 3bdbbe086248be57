// The sharp enlargement of a picture, done on the CPU for videos and enlarged screenshots: a
// whole-factor nearest-neighbour enlargement that covers the target, then one smooth step down
// to it, so every source row and column ends up equally wide.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/axis_taps.h"

namespace vex {

// The value of one channel (red, or luma, ...) for each colour index of a picture.
using ChannelTable = std::array<std::uint8_t, 256>;

// An RGB picture, three bytes a pixel, row by row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Scales colour-index pictures of one size to another, one channel at a time; the per-column
// and per-row weights are worked out once, so a video scales every frame with one scaler.
class SharpScaler {
 public:
  // Sizes from 1 up; an axis whose target is a whole multiple of the source is only repeated.
  SharpScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

  // One channel of the picture (sourceWidth x sourceHeight indices, row by row): each
  // pixel's value from values, written every step bytes along a target row, rows stride bytes
  // apart.
  void scale(std::span<const std::uint8_t> indices, const ChannelTable& values,
             std::uint8_t* target, int stride, int step = 1);

 private:
  static int pairPeriod(const std::vector<AxisTap>& columns, int source, int target);
  void tablePairs(const ChannelTable& values);
  bool scalePairs(const std::uint8_t* sourceRow, const ChannelTable& values,
                  std::vector<std::int16_t>& out);
  void scaleRow(const std::uint8_t* sourceRow, const ChannelTable& values,
                std::vector<std::int16_t>& out);
  void copyRow(const std::uint8_t* from, std::uint8_t* to, int step) const;
  void blendRows(const AxisTap& tap, std::span<const std::uint8_t> indices,
                 const ChannelTable& values, std::uint8_t* out, int step);
  const std::vector<std::int16_t>& rowFor(int sourceRow, std::span<const std::uint8_t> indices,
                                          const ChannelTable& values);

  int sourceWidth_;
  int sourceHeight_;
  std::vector<AxisTap> columns_;
  std::vector<AxisTap> rows_;
  int columnFactor_ = 0;  // the target's width as a whole multiple of the source's, else 0
  int pairTargets_ = 0;   // the target columns each pair of source columns makes, else 0
  // For each pair of the 16 colours, its target columns, in the values of pairColours_.
  std::vector<std::int16_t> pairValues_;
  std::array<std::uint8_t, 16> pairColours_{};
  bool pairsKnown_ = false;
  // The last two source rows scaled across, and which they are.
  std::array<std::vector<std::int16_t>, 2> scaledRows_;
  std::array<int, 2> scaledRowIndex_{-1, -1};
  int nextSlot_ = 0;
  std::vector<std::int16_t> rowValues_;  // one source row's values
};

// An indexed picture in the given red, green and blue tables, scaled to width x height.
RgbImage sharpScale(std::span<const std::uint8_t> indices, int sourceWidth, int sourceHeight,
                    const std::array<ChannelTable, 3>& palette, int width, int height);

}  // namespace vex
