#include "picture/sharp_scaler.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <type_traits>

#include "picture/blend.h"

namespace vex {

SharpScaler::SharpScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
  if (sourceWidth < 1 || sourceHeight < 1 || targetWidth < 1 || targetHeight < 1) {
    throw std::invalid_argument("a picture to scale has at least one pixel each way");
  }
  columns_ = axisTaps(sourceWidth, targetWidth, AxisFilter::area, channelWeightOne);
  rows_ = axisTaps(sourceHeight, targetHeight, AxisFilter::area, channelWeightOne);
  if (targetWidth % sourceWidth == 0) columnFactor_ = targetWidth / sourceWidth;
  pairTargets_ = pairPeriod(columns_, sourceWidth, targetWidth);
  for (auto& row : scaledRows_) row.resize(static_cast<std::size_t>(targetWidth));
  rowValues_.resize(static_cast<std::size_t>(sourceWidth));
}

namespace {

// Calls run with count as a constant for the small counts a row's columns repeat by, so that
// copying a few values is a few moves, not a call; other counts are passed as they are.
template <typename Run>
void withSmallCount(int count, Run run) {
  switch (count) {
    case 2:
      return run(std::integral_constant<std::size_t, 2>{});
    case 3:
      return run(std::integral_constant<std::size_t, 3>{});
    case 4:
      return run(std::integral_constant<std::size_t, 4>{});
    case 9:
      return run(std::integral_constant<std::size_t, 9>{});
    default:
      return run(static_cast<std::size_t>(count));
  }
}

}  // namespace

// When the target's columns repeat the same taps over every two source columns (320 to 480
// wide, say), how many target columns each pair makes; 0 when they do not.
int SharpScaler::pairPeriod(const std::vector<AxisTap>& columns, int source, int target) {
  const int periods = std::gcd(source, target);
  if (source / periods != 2) return 0;
  const int width = target / periods;
  for (std::size_t x = 0; x < columns.size(); ++x) {
    const AxisTap& tap = columns[x];
    const AxisTap& model = columns[x % static_cast<std::size_t>(width)];
    const int shift = static_cast<int>(x / static_cast<std::size_t>(width)) * 2;
    if (tap.first != model.first + shift || tap.second != model.second + shift ||
        tap.secondWeight != model.secondWeight) {
      return 0;
    }
  }
  return width;
}

// The target columns of each pair of the 16 colours, for the values given.
void SharpScaler::tablePairs(const ChannelTable& values) {
  if (pairsKnown_ && std::equal(pairColours_.begin(), pairColours_.end(), values.begin())) return;
  std::copy_n(values.begin(), pairColours_.size(), pairColours_.begin());
  pairsKnown_ = true;
  const auto width = static_cast<std::size_t>(pairTargets_);
  pairValues_.resize(16 * 16 * width);
  for (std::size_t pair = 0; pair < 256; ++pair) {
    const std::array<int, 2> both{values[pair >> 4], values[pair & 15]};
    for (std::size_t x = 0; x < width; ++x) {
      const AxisTap& tap = columns_[x];
      pairValues_[pair * width + x] =
          blendChannel(both[static_cast<std::size_t>(tap.first)],
                       both[static_cast<std::size_t>(tap.second)], tap.secondWeight);
    }
  }
}

// A row of the 16 colours whose columns come in pairs: each pair's target columns looked up.
bool SharpScaler::scalePairs(const std::uint8_t* sourceRow, const ChannelTable& values,
                             std::vector<std::int16_t>& out) {
  std::uint8_t all = 0;
  for (std::size_t x = 0; x < rowValues_.size(); ++x) all |= sourceRow[x];
  if (all >= 16) return false;
  tablePairs(values);
  withSmallCount(pairTargets_, [&](auto width) {
    std::int16_t* to = out.data();
    for (std::size_t x = 0; x < rowValues_.size(); x += 2, to += width) {
      const std::int16_t* from =
          pairValues_.data() + (std::size_t{sourceRow[x]} << 4 | sourceRow[x + 1]) * width;
      for (std::size_t i = 0; i < width; ++i) to[i] = from[i];
    }
  });
  return true;
}

void SharpScaler::scaleRow(const std::uint8_t* sourceRow, const ChannelTable& values,
                           std::vector<std::int16_t>& out) {
  if (pairTargets_ > 0 && scalePairs(sourceRow, values, out)) return;
  if (columnFactor_ > 0) {
    // A whole factor across: each source pixel's value repeated, nothing to blend.
    withSmallCount(columnFactor_, [&](auto factor) {
      std::int16_t* to = out.data();
      for (std::size_t x = 0; x < rowValues_.size(); ++x, to += factor) {
        std::fill_n(to, factor, std::int16_t{values[sourceRow[x]]});
      }
    });
    return;
  }
  // Each source pixel looked up once, not once for every target pixel it reaches.
  for (std::size_t x = 0; x < rowValues_.size(); ++x) rowValues_[x] = values[sourceRow[x]];
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const AxisTap& tap = columns_[x];
    out[x] = blendChannel(rowValues_[static_cast<std::size_t>(tap.first)],
                          rowValues_[static_cast<std::size_t>(tap.second)], tap.secondWeight);
  }
}

const std::vector<std::int16_t>& SharpScaler::rowFor(int sourceRow,
                                                     std::span<const std::uint8_t> indices,
                                                     const ChannelTable& values) {
  for (std::size_t slot = 0; slot < 2; ++slot) {
    if (scaledRowIndex_[slot] == sourceRow) return scaledRows_[slot];
  }
  // Rows are asked for in ascending order, so the older of the two is the one to replace.
  const auto slot = static_cast<std::size_t>(nextSlot_);
  nextSlot_ = 1 - nextSlot_;
  scaleRow(
      indices.data() + static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(sourceWidth_),
      values, scaledRows_[slot]);
  scaledRowIndex_[slot] = sourceRow;
  return scaledRows_[slot];
}

void SharpScaler::scale(std::span<const std::uint8_t> indices, const ChannelTable& values,
                        std::uint8_t* target, int stride, int step) {
  if (indices.size() <
      static_cast<std::size_t>(sourceWidth_) * static_cast<std::size_t>(sourceHeight_)) {
    throw std::invalid_argument("the picture to scale is smaller than its size says");
  }
  scaledRowIndex_ = {-1, -1};  // the picture or the table differs from the last call's
  const AxisTap* previous = nullptr;
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const AxisTap& tap = rows_[y];
    std::uint8_t* out = target + static_cast<std::ptrdiff_t>(y) * stride;
    if (previous != nullptr && tap == *previous) {
      // A row that repeats the one above: copied, not blended again.
      copyRow(out - stride, out, step);
    } else {
      blendRows(tap, indices, values, out, step);
    }
    previous = &tap;
  }
}

void SharpScaler::copyRow(const std::uint8_t* from, std::uint8_t* to, int step) const {
  const std::size_t width = columns_.size();
  if (step == 1) {
    std::memcpy(to, from, width);
    return;
  }
  const auto along = static_cast<std::size_t>(step);
  for (std::size_t x = 0; x < width; ++x) to[x * along] = from[x * along];
}

void SharpScaler::blendRows(const AxisTap& tap, std::span<const std::uint8_t> indices,
                            const ChannelTable& values, std::uint8_t* out, int step) {
  const std::int16_t* upper = rowFor(tap.first, indices, values).data();
  const std::int16_t* lower = rowFor(tap.second, indices, values).data();
  const int take = tap.secondWeight;
  const auto width = columns_.size();
  const auto mix = [&](std::size_t x) {
    return static_cast<std::uint8_t>(blendChannel(upper[x], lower[x], take));
  };
  if (step != 1) {
    for (std::size_t x = 0; x < width; ++x) out[x * static_cast<std::size_t>(step)] = mix(x);
  } else if (take == 0) {
    for (std::size_t x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(upper[x]);
  } else {
    for (std::size_t x = 0; x < width; ++x) out[x] = mix(x);  // kept simple to vectorise
  }
}

RgbImage sharpScale(std::span<const std::uint8_t> indices, int sourceWidth, int sourceHeight,
                    const std::array<ChannelTable, 3>& palette, int width, int height) {
  RgbImage scaled{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 3 *
                                            static_cast<std::size_t>(height))};
  SharpScaler scaler(sourceWidth, sourceHeight, width, height);
  for (std::size_t channel = 0; channel < 3; ++channel) {
    scaler.scale(indices, palette[channel], scaled.rgb.data() + channel, width * 3, 3);
  }
  return scaled;
}

}  // namespace vex
