// A run as a video: one picture every 1/60 s of the run's own time, so a wait that takes no
// frames holds the screen for as long as its sound plays, with the speaker's samples beside.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "frontend/program/video_ranges.h"
#include "output/output_file.h"
#include "picture/sharp_scaler.h"
#include "platform/display/display.h"
#include "video/video_encoder.h"
#include "video/video_module.h"
#include "video/video_scaler.h"

namespace vex {

class VideoRecording {
 public:
  // Loads the video module and opens the file at once, so that a missing module or a bad path
  // is known before play; throws VideoError or OutputError. The file is written through the
  // one output writer: without finish() an existing file at path stays as it was. Pictures are
  // encoded by workers (from 1 up), each a range at a time.
  VideoRecording(const std::string& path, const VideoFormat& format, int workers);

  // The run's time is about to move on to elapsedSeconds: every picture due before then shows
  // the display's screen as it is now.
  void showUntil(double elapsedSeconds, const Display& display);
  // The speaker's next samples, from the run's start on.
  void addSamples(std::span<const std::int16_t> samples);
  // The pictures due up to the run's end; then the file is complete and put in place. Throws
  // OutputError when it could not be written, VideoError when the encoders failed; after an
  // earlier failure (already raised) it only drops the file. While the last pictures are
  // encoded, whileWaiting (when set) is called a few times a second.
  void finish(double elapsedSeconds, const Display& display,
              const std::function<void()>& whileWaiting = {});
  std::int64_t framesWritten() const { return framesWritten_; }

 private:
  template <typename Step>
  void guarded(Step step);
  void addPicture(const Display& display);
  bool screenUnchanged(const Display& display) const;

  const VideoModuleEntry& module_;  // first: without the module no file is started
  OutputFile file_;
  std::unique_ptr<VideoEncoder> encoder_;
  VideoRanges ranges_;  // after the encoder: its workers stop before the encoder goes
  bool failed_ = false;
  VideoFormat format_;
  std::int64_t framesWritten_ = 0;
  std::shared_ptr<const IndexedPicture> lastPicture_;
  int lastMode_ = -1;
};

}  // namespace vex
