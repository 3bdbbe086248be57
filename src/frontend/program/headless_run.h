// A run with no window: on virtual time, as fast as it goes, with its sound file and video.
#pragma once

#include <memory>
#include <string>

#include "frontend/demo.h"
#include "frontend/options.h"
#include "frontend/program/video_recording.h"
#include "frontend/reporter.h"

namespace vex {

// The file is opened before play, so a bad path stops the program before anything runs.
std::unique_ptr<VideoRecording> openVideo(const Options& options);

// The unfinished video goes (the recording's file, never put in place, with it).
void reportDroppedVideo(const std::string& videoPath, Reporter& reporter);

int runHeadless(const Options& options, std::unique_ptr<VideoRecording> video,
                Reporter& reporter);

// The window's run as a video: its demo rendered again on virtual time once play is over, so
// the video keeps the run's own 60 frames a second whatever the window managed to draw.
int renderWindowRunVideo(const Options& options, const Demo& demo, int framesRun,
                         std::unique_ptr<VideoRecording> video, Reporter& reporter);

}  // namespace vex
