/*
 * Enlarges an indexed page in two passes: changed source rows are widened through the palette into
 * a cache, then each output row that draws on them is copied or blended from the cache. configure
 * builds the taps and the cache, and must run before scale can write anything. Between calls scale
 * keeps the page and palette it was given to find what changed, so the caller's output must keep
 * its rows too, or invalidate must be called.
 */
#include "picture/surface_scaler.h"

#include <algorithm>
#include <cstring>

#include "picture/blend.h"

namespace vex {

namespace {
std::uint32_t weightOf(const AxisTap& tap) { return static_cast<std::uint32_t>(tap.secondWeight); }
}  // namespace

void SurfaceScaler::configure(Size source, Size output, bool sharp) {
  // The test for empty taps lets a first call through even when its arguments equal the members'
  // defaults.
  if (source == source_ && output == output_ && sharp == sharp_ && !columns_.empty()) return;
  source_ = source;
  output_ = output;
  sharp_ = sharp;
  const AxisFilter filter = sharp ? AxisFilter::centreLinear : AxisFilter::nearest;
  columns_ = axisTaps(source.w, output.w, filter, packedWeightOne);
  rows_ = axisTaps(source.h, output.h, filter, packedWeightOne);
  columnFactor_ = source.w > 0 && output.w % source.w == 0 ? output.w / source.w : 0;
  widened_.assign(static_cast<std::size_t>(source.h) * static_cast<std::size_t>(output.w), 0);
  // The cache has just been zeroed, so the next scale must widen every row again.
  invalidate();
}

void SurfaceScaler::findChangedRows(std::span<const std::uint8_t> pixels, const Palette& palette) {
  const auto width = static_cast<std::size_t>(source_.w);
  const auto height = static_cast<std::size_t>(source_.h);
  // A new palette changes pixels whose indices stay the same, so every row is due; a cleared
  // previous_ gets here by its size.
  const bool all = previous_.size() != pixels.size() || palette != previousPalette_;
  changed_.assign(height, all);
  if (!all) {
    for (std::size_t y = 0; y < height; ++y) {
      changed_[y] = std::memcmp(pixels.data() + y * width, previous_.data() + y * width, width);
    }
  }
  previous_.assign(pixels.begin(), pixels.end());
  previousPalette_ = palette;
}

void SurfaceScaler::widenChangedRows(std::span<const std::uint8_t> pixels, const Palette& palette) {
  const auto width = static_cast<std::size_t>(source_.w);
  for (std::size_t y = 0; y < static_cast<std::size_t>(source_.h); ++y) {
    if (changed_[y]) {
      widenRow(pixels.data() + y * width, palette, widened_.data() + y * columns_.size());
    }
  }
}

void SurfaceScaler::widenRow(const std::uint8_t* in, const Palette& palette,
                             std::uint32_t* row) const {
  if (columnFactor_ > 0) {
    // A whole factor across: each source pixel repeated, as its taps say, without reading them.
    const auto factor = static_cast<std::size_t>(columnFactor_);
    for (std::size_t x = 0; x < static_cast<std::size_t>(source_.w); ++x, row += factor) {
      std::fill_n(row, factor, palette[in[x] & 0x0F]);
    }
    return;
  }
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const AxisTap& tap = columns_[x];
    // The mask keeps any byte within the palette's 16 entries.
    const std::uint32_t colour = palette[in[tap.first] & 0x0F];
    row[x] = tap.secondWeight == 0
                 ? colour
                 : blendPacked(colour, palette[in[tap.second] & 0x0F], weightOf(tap));
  }
}

void SurfaceScaler::writeRow(std::size_t y, std::uint8_t* out, int pitch) const {
  const AxisTap& tap = rows_[y];
  const std::size_t width = columns_.size();
  auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
  const std::uint32_t* first = widened_.data() + static_cast<std::size_t>(tap.first) * width;
  if (tap.secondWeight == 0) {
    std::memcpy(row, first, width * sizeof(std::uint32_t));
    return;
  }
  const std::uint32_t* second = widened_.data() + static_cast<std::size_t>(tap.second) * width;
  for (std::size_t x = 0; x < width; ++x) row[x] = blendPacked(first[x], second[x], weightOf(tap));
}

const std::vector<RowSpan>& SurfaceScaler::scale(std::span<const std::uint8_t> pixels,
                                                 const Palette& palette, std::uint8_t* out,
                                                 int pitch) {
  const std::size_t pixelsNeeded =
      static_cast<std::size_t>(source_.w) * static_cast<std::size_t>(source_.h);
  std::vector<RowSpan>& spans = spans_;
  spans.clear();
  // Leaving before the comparison keeps previous_ as it was, so changes are still found by the
  // next call that fits.
  if (pixels.size() != pixelsNeeded || columns_.empty() || rows_.empty()) return spans;
  findChangedRows(pixels, palette);
  // All widening comes before any writing, as an output row may blend two source rows; an
  // unchanged one is still in the cache from an earlier call.
  widenChangedRows(pixels, palette);
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const AxisTap& tap = rows_[y];
    if (!changed_[static_cast<std::size_t>(tap.first)] &&
        !changed_[static_cast<std::size_t>(tap.second)]) {
      continue;
    }
    writeRow(y, out, pitch);
    const int at = static_cast<int>(y);
    // Adjoining rows grow the last span: rows 4, 5 and 9 give [4, 6) and [9, 10).
    if (!spans.empty() && spans.back().end == at) {
      spans.back().end = at + 1;
    } else {
      spans.push_back({at, at + 1});
    }
  }
  return spans;
}

}  // namespace vex
