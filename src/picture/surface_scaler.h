// The window's picture path on the CPU: enlarges an indexed page into the window's 32-bit
// pixels, sharp (the axis taps' centre-linear filter, as the GPU path draws) or nearest,
// redrawing only the rows that changed. (Videos and enlarged screenshots scale channel by
// channel in picture/sharp_scaler.h.)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/axis_taps.h"
#include "picture/window_geometry.h"

namespace vex {

// Output rows [first, end).
struct RowSpan {
  int first = 0;
  int end = 0;
  bool operator==(const RowSpan&) const = default;
};

// Keeps what it last wrote, so a frame costs only the rows whose source rows changed.
class SurfaceScaler {
 public:
  using Palette = std::array<std::uint32_t, 16>;

  // Rebuilds the taps only when a size or the filter changes (every row is due then).
  void configure(Size source, Size output, bool sharp);
  // The output no longer holds what was written (a new surface): every row is due.
  void invalidate() { previous_.clear(); }

  // Writes the rows of output.w pixels, pitch bytes apart, whose source rows changed since
  // the last call, from the page's colour indices (row by row, source.w per row) through the
  // palette; returns those rows (valid until the next call: kept, so a frame allocates nothing).
  const std::vector<RowSpan>& scale(std::span<const std::uint8_t> pixels, const Palette& palette,
                                    std::uint8_t* out, int pitch);

 private:
  void findChangedRows(std::span<const std::uint8_t> pixels, const Palette& palette);
  void widenChangedRows(std::span<const std::uint8_t> pixels, const Palette& palette);
  void widenRow(const std::uint8_t* in, const Palette& palette, std::uint32_t* row) const;
  void writeRow(std::size_t y, std::uint8_t* out, int pitch) const;

  Size source_;
  Size output_;
  bool sharp_ = true;
  std::vector<AxisTap> columns_;
  std::vector<AxisTap> rows_;
  int columnFactor_ = 0;  // the output's width as a whole multiple of the source's, else 0
  std::vector<std::uint32_t> widened_;  // every source row at the output's width
  std::vector<std::uint8_t> previous_;  // the pixels last written; empty: all rows due
  Palette previousPalette_{};
  std::vector<bool> changed_;   // by source row
  std::vector<RowSpan> spans_;  // the output rows the last call wrote
};

}  // namespace vex
