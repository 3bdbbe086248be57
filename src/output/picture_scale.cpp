#include "output/picture_scale.h"

#include <cstddef>

namespace vex {
namespace {

std::vector<std::uint8_t> widenedRow(const RgbPicture& source, int row, int factor) {
  std::vector<std::uint8_t> wide;
  wide.reserve(static_cast<std::size_t>(source.width * factor) * 3);
  const std::uint8_t* pixel = source.rgb.data() + static_cast<std::size_t>(row * source.width) * 3;
  for (int x = 0; x < source.width; ++x, pixel += 3) {
    for (int copy = 0; copy < factor; ++copy) wide.insert(wide.end(), pixel, pixel + 3);
  }
  return wide;
}

// Output row `row` of `outHeight` covers source rows in lengths of sourceHeight / outHeight; it
// never spans more than two, as the picture only grows. Weights are exact integers.
void blendRow(const std::vector<std::vector<std::uint8_t>>& rows, int row, int outHeight,
              std::vector<std::uint8_t>& out) {
  const auto sourceHeight = static_cast<long>(rows.size());
  const long top = row * sourceHeight;  // in units where one source row is outHeight long
  const long first = top / outHeight;
  const long bottom = top + sourceHeight;
  const long split = (first + 1) * outHeight;
  const long firstWeight = bottom <= split ? sourceHeight : split - top;
  const std::vector<std::uint8_t>& a = rows[static_cast<std::size_t>(first)];
  const std::vector<std::uint8_t>& b =
      rows[static_cast<std::size_t>(firstWeight == sourceHeight ? first : first + 1)];
  for (std::size_t i = 0; i < a.size(); ++i) {
    const long mixed = a[i] * firstWeight + b[i] * (sourceHeight - firstWeight);
    out.push_back(static_cast<std::uint8_t>((mixed + sourceHeight / 2) / sourceHeight));
  }
}

}  // namespace

RgbPicture scaledPicture(const RgbPicture& source, PictureScale scale) {
  RgbPicture out;
  out.width = source.width * scale.factor;
  out.height = scale.aspectCorrect ? out.width * 3 / 4 : source.height * scale.factor;
  std::vector<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < source.height; ++y) rows.push_back(widenedRow(source, y, scale.factor));
  out.rgb.reserve(static_cast<std::size_t>(out.width * out.height) * 3);
  for (int y = 0; y < out.height; ++y) blendRow(rows, y, out.height, out.rgb);
  return out;
}

}  // namespace vex
