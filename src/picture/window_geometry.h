// The arithmetic of showing a page at 4:3 in a window, a video frame or a page of any shape,
// kept apart from SDL so it can be checked alone.
#pragma once

namespace vex {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

inline constexpr Size minimumWindowSize{320, 240};

// The largest 4:3 rectangle centred in the output, the bars left over split evenly; its corner
// and sizes in multiples of grain (2 for a video's 4:2:0 colour) when the output's are.
PixelRect fourByThree(int outputWidth, int outputHeight, int grain = 1);

// The whole-factor enlargement of the source that covers the destination (at least 1x1),
// drawn sharp with nearest-neighbour before the final smooth scale.
Size sharpFactors(Size source, Size destination);

// The largest whole multiple of 320x240 within 90% of the usable desktop area (at least 1).
int defaultWindowScale(int usableWidth, int usableHeight);

}  // namespace vex
