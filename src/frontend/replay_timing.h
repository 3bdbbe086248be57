// Timing frames of play the same way in every build: a demo replayed on virtual time with no
// outputs, timed from the end of its first frame to the end of its last.
#pragma once

#include "frontend/demo.h"

namespace vex {

struct ReplayTiming {
  int frames = 0;  // frames timed (the first is not)
  double seconds = 0;
};

ReplayTiming timeReplay(const Demo& demo, int frameLimit);

}  // namespace vex
