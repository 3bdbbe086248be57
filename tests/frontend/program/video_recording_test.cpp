#include "frontend/program/video_recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output/output_file.h"
#include "video/formats/video_plan.h"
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
  static constexpr int workers = 2;
};

TEST_F(VideoRecordingTest, OnePictureForEverySixtiethOfTheRunsTime) {
  VideoRecording video((folder / "clip.mp4").string(), small, workers);
  video.showUntil(0.5, display);  // a wait of half a second: the screen held
  EXPECT_EQ(video.framesWritten(), 30);
  video.showUntil(0.5, display);
  EXPECT_EQ(video.framesWritten(), 30);
  double elapsed = 0.5;
  for (int frame = 0; frame < 12; ++frame) {  // frames of play, summed as the harness sums them
    elapsed += 1.0 / 60;
    video.showUntil(elapsed, display);
  }
  EXPECT_EQ(video.framesWritten(), 42);
  video.finish(elapsed + 0.001, display);  // a moment into the next picture's time shows it
  EXPECT_EQ(video.framesWritten(), 43);
  EXPECT_GT(fs::file_size(folder / "clip.mp4"), 0u);
}

// The muxer refuses a packet out of order, so a range's packets must follow the last range's,
// B-frames and all, even when the last range holds one picture.
TEST_F(VideoRecordingTest, RangesJoinInOrderDownToARangeOfOnePicture) {
  for (const char* name : {"ranges.mp4", "ranges.webm"}) {
    VideoRecording video((folder / name).string(), small, workers);
    for (int picture = 1; picture <= 2 * videoRangePictures + 1; ++picture) {
      display.setTextCursor(1, 1);
      display.printNumber(picture);  // a picture unlike the one before
      video.showUntil(picture / 60.0, display);
    }
    EXPECT_NO_THROW(video.finish((2 * videoRangePictures + 1) / 60.0, display)) << name;
    EXPECT_EQ(video.framesWritten(), 2 * videoRangePictures + 1) << name;
  }
}

TEST_F(VideoRecordingTest, AnUnfinishedVideoLeavesNothingBehind) {
  {
    VideoRecording video((folder / "clip.webm").string(), small, workers);
    video.showUntil(0.1, display);
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(VideoRecordingTest, ABadPathIsKnownAtOnce) {
  const std::string path = (folder / "missing" / "clip.mp4").string();
  try {
    VideoRecording video(path, small, workers);
    FAIL() << "opened " << path;
  } catch (const OutputError& error) {
    EXPECT_NE(std::string(error.what()).find(path + ": folder "), std::string::npos)
        << error.what();
  }
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Through the one writer: an existing file stays as it was until the new one is complete, and
// then keeps its permissions.
TEST_F(VideoRecordingTest, AnExistingVideoIsReplacedOnlyWhenTheNewOneIsComplete) {
  for (const char* name : {"clip.mp4", "clip.webm"}) {
    const fs::path path = folder / name;
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
      VideoRecording unfinished(path.string(), small, workers);
      unfinished.showUntil(0.1, display);
    }
    EXPECT_EQ(contents(path), "old") << name;
    VideoRecording video(path.string(), small, workers);
    video.finish(0.1, display);
    EXPECT_GT(fs::file_size(path), 100u) << name;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// The mp4's index is moved to the front, so a player can start before it has the whole file.
TEST_F(VideoRecordingTest, AnMp4StartsWithItsIndex) {
  const fs::path path = folder / "clip.mp4";
  VideoRecording video(path.string(), small, workers);
  video.finish(0.5, display);
  const std::string bytes = contents(path);
  ASSERT_NE(bytes.find("moov"), std::string::npos);
  EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

// A write error does not stop the run; it is one line when the video ends, and the target is
// left as it was.
TEST_F(VideoRecordingTest, AFullDeviceIsOneLineAtTheEnd) {
  for (const char* name : {"full.mp4", "full.webm"}) {
    const fs::path link = folder / name;
    fs::create_symlink("/dev/full", link);
    VideoRecording video(link.string(), small, workers);
    video.showUntil(1.0, display);
    try {
      video.finish(1.0, display);
      FAIL() << name << " was written";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()),
                link.string() + ": cannot be written (No space left on device)");
    }
    EXPECT_TRUE(fs::is_character_file(link)) << name;
  }
}

}  // namespace
}  // namespace vex
