// How each target pixel of one axis samples the source pixels, for every enlargement: the
// window's, the videos' and the enlarged screenshots'.
#pragma once

#include <vector>

namespace vex {

// One target row or column: source pixels first and second, the second weighted by
// secondWeight (of the blend's whole weight).
struct AxisTap {
  int first = 0;
  int second = 0;
  int secondWeight = 0;
  bool operator==(const AxisTap&) const = default;
};

enum class AxisFilter {
  nearest,       // the source pixel under the target pixel's centre
  centreLinear,  // that centre read linearly in the smallest whole-factor enlargement that
                 // covers the target, as the window's GPU texture path reads it
  area,          // each source pixel's share of that enlargement: every row equally tall
};

// The taps of an axis of source pixels shown target pixels long, weights of weightOne; a target
// that is a whole multiple of the source (or any target with no source) is only repeated.
std::vector<AxisTap> axisTaps(int source, int target, AxisFilter filter, int weightOne);

}  // namespace vex
