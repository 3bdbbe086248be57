#include "picture/axis_taps.h"

#include <algorithm>
#include <cmath>

namespace vex {
namespace {

AxisTap nearestTap(long source, long target, long at) {
  const auto index = static_cast<int>((2 * at + 1) * source / (2 * target));
  return {index, index, 0};
}

// In floating point, as the GPU's linear filter is, with its weight rounded to weightOne.
AxisTap centreLinearTap(int source, int target, int at, int weightOne) {
  const int factor = (target + source - 1) / source;
  const int enlarged = source * factor;
  const double centre = (at + 0.5) * enlarged / target - 0.5;
  const double clamped = std::clamp(centre, 0.0, static_cast<double>(enlarged - 1));
  const auto left = static_cast<int>(std::floor(clamped));
  const int right = std::min(left + 1, enlarged - 1);
  const AxisTap tap{left / factor, right / factor, 0};
  if (tap.first == tap.second) return tap;
  const auto weight = static_cast<int>(std::lround((clamped - left) * weightOne));
  if (weight == 0) return {tap.first, tap.first, 0};
  if (weight == weightOne) return {tap.second, tap.second, 0};
  return {tap.first, tap.second, weight};
}

// Each target pixel takes the enlarged pixels it covers by the share it covers (at most two
// source pixels as long as the target is not smaller), so every source pixel ends up with the
// same total. In whole numbers, so every run scales alike.
AxisTap areaTap(long source, long target, long x, long weightOne) {
  const long factor = std::max(1L, (target + source - 1) / source);
  const long enlarged = source * factor;
  // Positions in 1/target of an enlarged pixel.
  const long first = x * enlarged / (factor * target);
  const long seam = (first + 1) * factor * target;
  const long end = (x + 1) * enlarged;
  AxisTap tap{static_cast<int>(first), static_cast<int>(first), 0};
  if (end > seam && first + 1 < source) {
    tap.second = static_cast<int>(first + 1);
    tap.secondWeight = static_cast<int>(((end - seam) * weightOne + enlarged / 2) / enlarged);
  }
  return tap;
}

}  // namespace

std::vector<AxisTap> axisTaps(int source, int target, AxisFilter filter, int weightOne) {
  std::vector<AxisTap> taps(static_cast<std::size_t>(std::max(target, 0)));
  if (source <= 0) return taps;
  if (target % source == 0) filter = AxisFilter::nearest;
  for (int at = 0; at < target; ++at) {
    AxisTap& tap = taps[static_cast<std::size_t>(at)];
    switch (filter) {
      case AxisFilter::nearest:
        tap = nearestTap(source, target, at);
        break;
      case AxisFilter::centreLinear:
        tap = centreLinearTap(source, target, at, weightOne);
        break;
      case AxisFilter::area:
        tap = areaTap(source, target, at, weightOne);
        break;
    }
  }
  return taps;
}

}  // namespace vex
