/*
 * Integer arithmetic for fitting a picture into an output, with no state kept between calls.
 */
#include "picture/window_geometry.h"

#include <algorithm>

namespace vex {

namespace {
constexpr int maxFactor = 16;

int coveringFactor(int source, int destination) {
  if (source <= 0) return 1;
  // Rounds up, so 320 to 960 gives 3 and 320 to 1000 gives 4.
  return std::clamp((destination + source - 1) / source, 1, maxFactor);
}
}  // namespace

PixelRect fourByThree(int outputWidth, int outputHeight, int grain) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const auto inGrains = [grain](int value) { return value - value % grain; };
  int w = outputWidth;
  int h = inGrains(w * 3 / 4);
  // Too tall at full width, so the height decides: 800x400 first gives 600 rows, then becomes
  // 533x400 at x 133.
  if (h > outputHeight) {
    h = outputHeight;
    w = inGrains(h * 4 / 3);
  }
  return {inGrains((outputWidth - w) / 2), inGrains((outputHeight - h) / 2), w, h};
}

Size sharpFactors(Size source, Size destination) {
  return {coveringFactor(source.w, destination.w), coveringFactor(source.h, destination.h)};
}

int defaultWindowScale(int usableWidth, int usableHeight) {
  // Room is left for panels and the window's own frame.
  const int byWidth = usableWidth * 9 / 10 / minimumWindowSize.w;
  // For 1920x1080 the width allows 5 and the height 4, so the result is 4.
  const int byHeight = usableHeight * 9 / 10 / minimumWindowSize.h;
  return std::max(1, std::min(byWidth, byHeight));
}

}  // namespace vex
