#include "frontend/program/video_recording.h"

#include <algorithm>

#include "frontend/screenshots.h"
#include "platform/printable_text.h"

namespace vex {
namespace {

// Slack for the sum of many frame steps, far below one picture's time.
constexpr double timeSlackFrames = 1e-6;

VideoContainer containerFor(const std::string& path) {
  const std::optional<VideoContainer> container = videoContainerFor(path);
  if (!container) {
    throw VideoError(printableText(path) + ": the name ends in neither .mp4 nor .webm");
  }
  return *container;
}

}  // namespace

VideoRecording::VideoRecording(const std::string& path, const VideoFormat& format)
    : module_(loadVideoModule()),
      file_(path),
      encoder_(module_.open(file_.descriptor(), printableText(path), format, containerFor(path))),
      format_(format),
      area_(fourByThreeArea(format.width, format.height)) {}

// A failure stops the recording for good: the error is raised once, and the file is dropped.
template <typename Step>
void VideoRecording::guarded(Step step) {
  if (failed_) return;
  try {
    step();
  } catch (...) {
    failed_ = true;
    throw;
  }
}

void VideoRecording::showUntil(double elapsedSeconds, const Display& display) {
  guarded([&] {
    const double due = elapsedSeconds * format_.framesPerSecond - timeSlackFrames;
    while (static_cast<double>(encoder_->framesWritten()) < due) addPicture(display);
  });
}

void VideoRecording::addSamples(std::span<const std::int16_t> samples) {
  guarded([&] { encoder_->addSamples(samples); });
}

void VideoRecording::finish(double elapsedSeconds, const Display& display) {
  showUntil(elapsedSeconds, display);
  guarded([&] {
    if (const int error = encoder_->finish(); error != 0) file_.writeFailed(error);
    file_.commit();
  });
}

bool VideoRecording::screenUnchanged(const Display& display) const {
  return display.mode() == lastMode_ && std::ranges::equal(display.visiblePixels(), lastPixels_);
}

VideoRecording::PageScalers& VideoRecording::scalersFor(const Display& display) {
  const int w = display.width();
  const int h = display.height();
  auto found = scalers_.find(w);
  if (found == scalers_.end()) {
    found = scalers_
                .emplace(w, PageScalers{SharpScaler(w, h, area_.width, area_.height),
                                        SharpScaler(w, h, area_.width / 2, area_.height / 2)})
                .first;
  }
  return found->second;
}

void VideoRecording::addPicture(const Display& display) {
  if (encoder_->framesWritten() > 0 && screenUnchanged(display)) {
    encoder_->addPicture();  // the last picture again
    return;
  }
  const std::span<const std::uint8_t> pixels = display.visiblePixels();
  lastPixels_.assign(pixels.begin(), pixels.end());
  lastMode_ = display.mode();
  const std::array<ChannelTable, 3> yuv = yuvTables(paletteTables(display));
  PageScalers& scalers = scalersFor(display);
  const YuvPlanes planes = encoder_->pictureToFill();
  for (std::size_t plane = 0; plane < 3; ++plane) {
    const int shift = plane == 0 ? 0 : 1;
    const int stride = planes.stride[plane];
    std::uint8_t* corner = planes.data[plane] +
                           static_cast<std::ptrdiff_t>(area_.y >> shift) * stride +
                           (area_.x >> shift);
    SharpScaler& scaler = plane == 0 ? scalers.luma : scalers.colour;
    scaler.scale(pixels, yuv[plane], corner, stride);
  }
  encoder_->addPicture();
}

}  // namespace vex
