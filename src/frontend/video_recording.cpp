/*
 * Turns the screen shown over a run's time into evenly spaced video pictures. showUntil works out
 * how many pictures are due by a given moment and adds those still lacking; finish does so once
 * more before it closes the writer. A picture equal to the last one is repeated, and any other is
 * scaled straight into the writer's planes.
 */
#include "frontend/video_recording.h"

#include <algorithm>

#include "frontend/screenshots.h"

namespace vex {
namespace {

// Slack for the sum of many frame steps, far below one picture's time.
constexpr double timeSlackFrames = 1e-6;

}  // namespace

VideoRecording::VideoRecording(const std::string& path, const VideoFormat& format)
    : writer_(path, format), format_(format), area_(fourByThreeArea(format.width, format.height)) {}

void VideoRecording::showUntil(double elapsedSeconds, const Display& display) {
  // At 60 pictures a second, 0.05 s gives 2.999999, so pictures 0, 1 and 2 are written; a sum that
  // drifts a hair above 3 still adds no fourth.
  const double due = elapsedSeconds * format_.framesPerSecond - timeSlackFrames;
  while (static_cast<double>(writer_.framesWritten()) < due) addPicture(display);
}

void VideoRecording::finish(double elapsedSeconds, const Display& display) {
  showUntil(elapsedSeconds, display);
  writer_.finish();
}

bool VideoRecording::screenUnchanged(const Display& display) const {
  return display.mode() == lastMode_ && std::ranges::equal(display.visiblePixels(), lastPixels_);
}

VideoRecording::PageScalers& VideoRecording::scalersFor(const Display& display) {
  const int w = display.width();
  const int h = display.height();
  auto found = scalers_.find(w);
  if (found == scalers_.end()) {
    // Built on the first use of a width and then kept. The key leaves out the height, so one width
    // must stand for one page height.
    found = scalers_
                .emplace(w, PageScalers{SharpScaler(w, h, area_.width, area_.height),
                                        SharpScaler(w, h, area_.width / 2, area_.height / 2)})
                .first;
  }
  return found->second;
}

void VideoRecording::addPicture(const Display& display) {
  if (writer_.framesWritten() > 0 && screenUnchanged(display)) {
    writer_.repeatPicture();
    return;
  }
  const std::span<const std::uint8_t> pixels = display.visiblePixels();
  lastPixels_.assign(pixels.begin(), pixels.end());
  lastMode_ = display.mode();
  const std::array<ChannelTable, 3> yuv = yuvTables(paletteTables(display));
  PageScalers& scalers = scalersFor(display);
  const YuvPlanes planes = writer_.pictureToFill();
  for (std::size_t plane = 0; plane < 3; ++plane) {
    // The colour planes are half the luma's size each way, so an area at x 240 starts at 120 in
    // them.
    const int shift = plane == 0 ? 0 : 1;
    const int stride = planes.stride[plane];
    std::uint8_t* corner = planes.data[plane] +
                           static_cast<std::ptrdiff_t>(area_.y >> shift) * stride +
                           (area_.x >> shift);
    SharpScaler& scaler = plane == 0 ? scalers.luma : scalers.colour;
    scaler.scale(pixels, yuv[plane], corner, stride);
  }
  writer_.addPicture();
}

}  // namespace vex
