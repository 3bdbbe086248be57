#include "video/formats/video_plan.h"

#include <algorithm>
#include <string>
#include <thread>

namespace vex {
namespace {

constexpr std::int64_t mebibyte = std::int64_t{1} << 20;
// The program, FFmpeg's libraries and the sound encoder.
constexpr std::int64_t baseBytes = 96 * mebibyte;
// A page waiting for its worker: 640x200 at most.
constexpr std::int64_t pageBytes = 640 * 200;

// One encoder's memory by its picture's pixels, from peak resident sizes at 960x720 to
// 7680x4320 (one thread each): x264 keeps about 30 bytes a pixel with three B-frames and 14
// without, libvpx about 80 (its references carry wide borders).
struct EncoderCost {
  std::int64_t fixedBytes;
  std::int64_t bytesPerPixel;
};

EncoderCost encoderCost(VideoContainer container, bool reorder) {
  if (container == VideoContainer::webm) return {40 * mebibyte, 80};
  return reorder ? EncoderCost{16 * mebibyte, 32} : EncoderCost{16 * mebibyte, 14};
}

std::string containerName(VideoContainer container) {
  return container == VideoContainer::mp4 ? ".mp4" : ".webm";
}

}  // namespace

int defaultVideoWorkers() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, maxVideoWorkers);
}

std::int64_t videoMemoryEstimate(int width, int height, VideoContainer container, int workers,
                                 bool reorder) {
  const EncoderCost cost = encoderCost(container, reorder);
  const std::int64_t pixels = std::int64_t{width} * height;
  // Each worker's range fills while the one before is encoded, and one more waits.
  const std::int64_t pages = (workers + 1) * std::int64_t{videoRangePictures} * pageBytes;
  return baseBytes + pages + workers * (cost.fixedBytes + cost.bytesPerPixel * pixels);
}

Parsed<VideoPlan> planVideo(int width, int height, VideoContainer container, int wantedWorkers) {
  const bool canReorder = container == VideoContainer::mp4;
  for (const bool reorder : {canReorder, false}) {
    for (int workers = std::max(1, wantedWorkers); workers >= 1; --workers) {
      const std::int64_t bytes = videoMemoryEstimate(width, height, container, workers, reorder);
      if (bytes <= videoMemoryLimitBytes) return VideoPlan{workers, reorder, bytes};
    }
  }
  const std::int64_t least = videoMemoryEstimate(width, height, container, 1, false);
  return refused(std::to_string(width) + "x" + std::to_string(height) + ": a " +
                 containerName(container) + " this size needs about " +
                 std::to_string(least / mebibyte) + " MiB to encode, more than the " +
                 std::to_string(videoMemoryLimitBytes / mebibyte) + " MiB a render may use");
}

}  // namespace vex
