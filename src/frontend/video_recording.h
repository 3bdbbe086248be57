// A run as a video: one picture every 1/60 s of the run's own time, so a wait that takes no
// frames holds the screen for as long as its sound plays, with the speaker's samples beside.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "video/sharp_scaler.h"
#include "video/video_writer.h"

namespace vex {

class VideoRecording {
 public:
  // Opens the file at once, so a bad path is known before play; throws VideoError.
  VideoRecording(const std::string& path, const VideoFormat& format);

  // The run's time is about to move on to elapsedSeconds: every picture due before then shows
  // the display's screen as it is now.
  void showUntil(double elapsedSeconds, const Display& display);
  // The speaker's next samples, from the run's start on.
  void addSamples(std::span<const std::int16_t> samples) { writer_.addSamples(samples); }
  // The pictures due up to the run's end; then the file is complete.
  void finish(double elapsedSeconds, const Display& display);
  std::int64_t framesWritten() const { return writer_.framesWritten(); }

 private:
  // The scalers for one size of page: luma at the picture's size, colour at half.
  struct PageScalers {
    SharpScaler luma;
    SharpScaler colour;
  };

  void addPicture(const Display& display);
  bool screenUnchanged(const Display& display) const;
  PageScalers& scalersFor(const Display& display);

  VideoWriter writer_;
  VideoFormat format_;
  FrameArea area_;
  std::map<int, PageScalers> scalers_;  // by the page's width: play, or title and farewell
  std::vector<std::uint8_t> lastPixels_;
  int lastMode_ = -1;
};

}  // namespace vex
