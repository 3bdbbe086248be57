// A run as a video: one picture every 1/60 s of the run's own time, so a wait that takes no
// frames holds the screen for as long as its sound plays, with the speaker's samples beside.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "output/output_file.h"
#include "picture/sharp_scaler.h"
#include "platform/display/display.h"
#include "video/video_encoder.h"
#include "video/video_module.h"

namespace vex {

class VideoRecording {
 public:
  // Loads the video module and opens the file at once, so that a missing module or a bad path
  // is known before play; throws VideoError or OutputError. The file is written through the
  // one output writer: without finish() an existing file at path stays as it was.
  VideoRecording(const std::string& path, const VideoFormat& format);

  // The run's time is about to move on to elapsedSeconds: every picture due before then shows
  // the display's screen as it is now.
  void showUntil(double elapsedSeconds, const Display& display);
  // The speaker's next samples, from the run's start on.
  void addSamples(std::span<const std::int16_t> samples);
  // The pictures due up to the run's end; then the file is complete and put in place. Throws
  // OutputError when it could not be written, VideoError when the encoders failed; after an
  // earlier failure (already raised) it only drops the file.
  void finish(double elapsedSeconds, const Display& display);
  std::int64_t framesWritten() const { return encoder_->framesWritten(); }

 private:
  // The scalers for one size of page: luma at the picture's size, colour at half.
  struct PageScalers {
    SharpScaler luma;
    SharpScaler colour;
  };

  template <typename Step>
  void guarded(Step step);
  void addPicture(const Display& display);
  bool screenUnchanged(const Display& display) const;
  PageScalers& scalersFor(const Display& display);

  const VideoModuleEntry& module_;  // first: without the module no file is started
  OutputFile file_;
  std::unique_ptr<VideoEncoder> encoder_;
  bool failed_ = false;
  VideoFormat format_;
  FrameArea area_;
  std::map<int, PageScalers> scalers_;  // by the page's width: play, or title and farewell
  std::vector<std::uint8_t> lastPixels_;
  int lastMode_ = -1;
};

}  // namespace vex
