// How a video is encoded within the memory a render may use: how many ranges of pictures are
// encoded at once, and whether H.264 may reorder pictures (B-frames hold pictures back).
#pragma once

#include <cstdint>

#include "platform/parsed.h"
#include "video/formats/video_formats.h"

namespace vex {

inline constexpr std::int64_t videoMemoryLimitBytes = std::int64_t{1} << 30;
// More workers than this gain little on a shared machine and cost memory.
inline constexpr int maxVideoWorkers = 8;
// Pictures a range holds: a keyframe every 2 s, short enough to keep the workers evenly busy.
inline constexpr int videoRangePictures = 120;

struct VideoPlan {
  int workers = 1;
  bool reorder = true;
  std::int64_t memoryBytes = 0;  // the estimate the plan was chosen by
};

// The machine's cores, capped at maxVideoWorkers.
int defaultVideoWorkers();

// The estimated peak memory of a render with this many workers.
std::int64_t videoMemoryEstimate(int width, int height, VideoContainer container, int workers,
                                 bool reorder);

// Up to wantedWorkers within videoMemoryLimitBytes, reordering only when one worker fits with
// it; refused when not even one worker fits.
Parsed<VideoPlan> planVideo(int width, int height, VideoContainer container, int wantedWorkers);

}  // namespace vex
