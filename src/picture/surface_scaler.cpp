#include "picture/surface_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vex {

namespace {

constexpr std::uint32_t fullWeight = 256;

ScaleTap nearestTap(int source, int output, int at) {
  const auto index = static_cast<int>((2LL * at + 1) * source / (2LL * output));
  return {index, index, 0};
}

// The output pixel's centre, seen in the whole-factor enlargement, read with a linear filter.
ScaleTap sharpTap(int source, int output, int at) {
  const int factor = (output + source - 1) / source;
  const int enlarged = source * factor;
  const double centre = (at + 0.5) * enlarged / output - 0.5;
  const double clamped = std::clamp(centre, 0.0, static_cast<double>(enlarged - 1));
  const auto left = static_cast<int>(std::floor(clamped));
  const int right = std::min(left + 1, enlarged - 1);
  const ScaleTap tap{left / factor, right / factor, 0};
  if (tap.source == tap.next) return tap;
  const auto weight = static_cast<std::uint32_t>(std::lround((clamped - left) * fullWeight));
  if (weight == 0) return {tap.source, tap.source, 0};
  if (weight == fullWeight) return {tap.next, tap.next, 0};
  return {tap.source, tap.next, weight};
}

}  // namespace

std::vector<ScaleTap> scaleTaps(int source, int output, bool sharp) {
  std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(output, 0)));
  if (source <= 0) return taps;
  const bool exact = output % source == 0;
  for (int at = 0; at < output; ++at) {
    taps[static_cast<std::size_t>(at)] =
        sharp && !exact ? sharpTap(source, output, at) : nearestTap(source, output, at);
  }
  return taps;
}

std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t evenBytes = 0x00FF00FFu;
  const std::uint32_t keep = fullWeight - weight;
  const std::uint32_t even = ((a & evenBytes) * keep + (b & evenBytes) * weight) >> 8;
  const std::uint32_t odd = ((a >> 8 & evenBytes) * keep + (b >> 8 & evenBytes) * weight);
  return (even & evenBytes) | (odd & ~evenBytes);
}

void SurfaceScaler::configure(Size source, Size output, bool sharp) {
  if (source == source_ && output == output_ && sharp == sharp_ && !columns_.empty()) return;
  source_ = source;
  output_ = output;
  sharp_ = sharp;
  columns_ = scaleTaps(source.w, output.w, sharp);
  rows_ = scaleTaps(source.h, output.h, sharp);
  widened_.assign(static_cast<std::size_t>(source.h) * static_cast<std::size_t>(output.w), 0);
  invalidate();
}

void SurfaceScaler::findChangedRows(std::span<const std::uint8_t> pixels, const Palette& palette) {
  const auto width = static_cast<std::size_t>(source_.w);
  const auto height = static_cast<std::size_t>(source_.h);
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
    if (!changed_[y]) continue;
    const std::uint8_t* in = pixels.data() + y * width;
    std::uint32_t* row = widened_.data() + y * columns_.size();
    for (std::size_t x = 0; x < columns_.size(); ++x) {
      const ScaleTap& tap = columns_[x];
      const std::uint32_t colour = palette[in[tap.source] & 0x0F];
      row[x] =
          tap.weight == 0 ? colour : blendPixels(colour, palette[in[tap.next] & 0x0F], tap.weight);
    }
  }
}

void SurfaceScaler::writeRow(std::size_t y, std::uint8_t* out, int pitch) const {
  const ScaleTap& tap = rows_[y];
  const std::size_t width = columns_.size();
  auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
  const std::uint32_t* first = widened_.data() + static_cast<std::size_t>(tap.source) * width;
  if (tap.weight == 0) {
    std::memcpy(row, first, width * sizeof(std::uint32_t));
    return;
  }
  const std::uint32_t* second = widened_.data() + static_cast<std::size_t>(tap.next) * width;
  for (std::size_t x = 0; x < width; ++x) row[x] = blendPixels(first[x], second[x], tap.weight);
}

const std::vector<RowSpan>& SurfaceScaler::scale(std::span<const std::uint8_t> pixels,
                                                 const Palette& palette, std::uint8_t* out,
                                                 int pitch) {
  const std::size_t pixelsNeeded =
      static_cast<std::size_t>(source_.w) * static_cast<std::size_t>(source_.h);
  std::vector<RowSpan>& spans = spans_;
  spans.clear();
  if (pixels.size() != pixelsNeeded || columns_.empty() || rows_.empty()) return spans;
  findChangedRows(pixels, palette);
  widenChangedRows(pixels, palette);
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const ScaleTap& tap = rows_[y];
    if (!changed_[static_cast<std::size_t>(tap.source)] &&
        !changed_[static_cast<std::size_t>(tap.next)]) {
      continue;
    }
    writeRow(y, out, pitch);
    const int at = static_cast<int>(y);
    if (!spans.empty() && spans.back().end == at) {
      spans.back().end = at + 1;
    } else {
      spans.push_back({at, at + 1});
    }
  }
  return spans;
}

}  // namespace vex
