/*
 * Turns the run's elapsed time into a count of pictures due and tops the video up to it with the
 * screen as it stands. Pictures go through the ranges, sound samples straight to the encoder, and
 * both end in one output file. Because showUntil fills time already past, it has to run before the
 * display changes.
 */
#include "frontend/program/video_recording.h"

#include <algorithm>

#include "picture/palette.h"
#include "platform/printable_text.h"
#include "video/formats/video_plan.h"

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

VideoRecording::VideoRecording(const std::string& path, const VideoFormat& format, int workers)
    : module_(loadVideoModule()),
      file_(path),
      encoder_(module_.open(file_.descriptor(), printableText(path), format, containerFor(path))),
      ranges_(*encoder_, format, workers, videoRangePictures),
      format_(format) {}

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
    // At 60 pictures a second, 0.05 s gives just under 3, so pictures 0, 1 and 2 are written.
    // Without the slack, a sum a hair above 3 would add a fourth.
    const double due = elapsedSeconds * format_.framesPerSecond - timeSlackFrames;
    while (static_cast<double>(framesWritten_) < due) addPicture(display);
  });
}

void VideoRecording::addSamples(std::span<const std::int16_t> samples) {
  guarded([&] { encoder_->addSamples(samples); });
}

void VideoRecording::finish(double elapsedSeconds, const Display& display,
                            const std::function<void()>& whileWaiting) {
  showUntil(elapsedSeconds, display);
  guarded([&] {
    // The ranges join their pictures through the encoder, so they finish before it does. The
    // commit is last: an exception from an earlier step skips it.
    ranges_.finish(whileWaiting);
    if (const int error = encoder_->finish(); error != 0) file_.writeFailed(error);
    file_.commit();
  });
}

bool VideoRecording::screenUnchanged(const Display& display) const {
  return lastPicture_ && display.mode() == lastMode_ &&
         std::ranges::equal(display.visiblePixels(), lastPicture_->pixels);
}

void VideoRecording::addPicture(const Display& display) {
  if (!screenUnchanged(display)) {
    const std::span<const std::uint8_t> pixels = display.visiblePixels();
    // The pixels are copied because workers read them later, when the display may have moved on.
    lastPicture_ = std::make_shared<const IndexedPicture>(
        IndexedPicture{display.width(), display.height(),
                       std::vector<std::uint8_t>(pixels.begin(), pixels.end()),
                       paletteTables(display)});
    lastMode_ = display.mode();
  }
  ranges_.add(lastPicture_);  // an unchanged screen: the last picture again, not scaled
  ++framesWritten_;
}

}  // namespace vex
