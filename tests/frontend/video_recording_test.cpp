/*
 * Records short clips into a scratch folder and checks how many pictures a given run time makes,
 * that a dropped recording leaves no file, and that a bad path fails in the constructor. Times
 * passed to showUntil are totals since the start, not steps.
 */
#include "frontend/video_recording.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_folder.h"

namespace vex {
namespace {

namespace fs = std::filesystem;

class VideoRecordingTest : public ::testing::Test {
 protected:
  ScratchFolder scratch{"vexshard-video-"};
  const fs::path& folder = scratch.path();
  Display display;
  static constexpr VideoFormat small{64, 48, 60, 48000};
};

TEST_F(VideoRecordingTest, OnePictureForEverySixtiethOfTheRunsTime) {
  VideoRecording video((folder / "clip.mp4").string(), small);
  video.showUntil(0.5, display);  // a wait of half a second: the screen held
  EXPECT_EQ(video.framesWritten(), 30);
  // The same total time again adds no picture.
  video.showUntil(0.5, display);
  EXPECT_EQ(video.framesWritten(), 30);
  double elapsed = 0.5;
  for (int frame = 0; frame < 12; ++frame) {  // frames of play, summed as the harness sums them
    elapsed += 1.0 / 60;
    video.showUntil(elapsed, display);
  }
  // Twelve sums of 1/60 carry rounding errors, yet must give exactly 30 + 12 pictures.
  EXPECT_EQ(video.framesWritten(), 42);
  video.finish(elapsed + 0.001, display);  // a moment into the next picture's time shows it
  EXPECT_EQ(video.framesWritten(), 43);
  EXPECT_GT(fs::file_size(folder / "clip.mp4"), 0u);
}

TEST_F(VideoRecordingTest, AnUnfinishedVideoLeavesNothingBehind) {
  {
    VideoRecording video((folder / "clip.webm").string(), small);
    video.showUntil(0.1, display);
  }
  // The recording was destroyed without finish, so its destructor has to clear away whatever it
  // had written.
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(VideoRecordingTest, ABadPathIsKnownAtOnce) {
  const std::string path = (folder / "missing" / "clip.mp4").string();
  try {
    VideoRecording video(path, small);
    FAIL() << "opened " << path;
  } catch (const VideoError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot write video file " + path), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace vex
