// A video file of the screen and the speaker, written with FFmpeg's libraries: H.264 and AAC in
// .mp4, VP9 and Opus in .webm, chosen by the file's extension.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "video/sharp_scaler.h"

namespace vex {

enum class VideoContainer { mp4, webm };

// The container a file name asks for, by its extension (any case); nullopt for any other.
std::optional<VideoContainer> videoContainerFor(std::string_view path);

struct VideoFormat {
  int width = 960;   // even
  int height = 720;  // even
  int framesPerSecond = 60;
  int sampleRateHz = 48000;
};

// The picture's planes as the encoders take them: luma at full size, then blue and red
// difference at half size each way (4:2:0), in the BT.601 matrix at limited range.
struct YuvPlanes {
  std::array<std::uint8_t*, 3> data{};
  std::array<int, 3> stride{};
};

// Luma, blue and red difference tables for a picture whose colours are in rgb.
std::array<ChannelTable, 3> yuvTables(const std::array<ChannelTable, 3>& rgb);

class VideoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VideoWriter {
 public:
  // Starts the file as a temporary one beside path, so a run that fails leaves nothing
  // behind; throws VideoError naming the path when it cannot be written.
  VideoWriter(const std::string& path, const VideoFormat& format);
  ~VideoWriter();  // an unfinished file is removed
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // The next picture, to be filled in before addPicture; it starts as the last one (black at
  // first).
  YuvPlanes pictureToFill();
  // The filled picture as the next frame.
  void addPicture();
  // The last picture again as the next frame.
  void repeatPicture();
  // Mono 16-bit samples at sampleRateHz, following on from the last ones.
  void addSamples(std::span<const std::int16_t> samples);
  // Flushes both encoders and puts the complete file at path; throws VideoError.
  void finish();
  std::int64_t framesWritten() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vex
