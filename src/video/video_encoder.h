// What a video file is made of and what the program asks of the encoder that writes it; the
// encoder itself (FFmpeg) lives in a module loaded only when a video is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "picture/sharp_scaler.h"
#include "video/formats/video_formats.h"

namespace vex {

struct VideoFormat {
  int width = 960;   // even
  int height = 720;  // even
  int framesPerSecond = 60;
  int sampleRateHz = 48000;
  bool reorder = true;  // H.264 may hold pictures back for B-frames (more memory)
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

// One range of pictures encoded on its own, starting on a keyframe, so that ranges can be
// encoded at once and joined. Used by one thread at a time; throws VideoError.
class RangeEncoder {
 public:
  virtual ~RangeEncoder() = default;

  // The next picture, to be filled in before addPicture; it starts as the last one (black at
  // first).
  virtual YuvPlanes pictureToFill() = 0;
  // The filled picture as the range's next.
  virtual void addPicture() = 0;
  // Flushes the encoder: the range's packets wait to be joined.
  virtual void finish() = 0;
};

// An encoder writing one container into an open file. Its failures to encode throw VideoError;
// a failed write to the file does not stop it, but is kept and returned by finish().
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // A range's encoder, from any thread.
  virtual std::unique_ptr<RangeEncoder> openRange() = 0;
  // A finished range of this encoder's, whose first picture is the video's firstPicture;
  // ranges are joined in order.
  virtual void joinRange(RangeEncoder& range, std::int64_t firstPicture) = 0;
  // Mono 16-bit samples at sampleRateHz, following on from the last ones.
  virtual void addSamples(std::span<const std::int16_t> samples) = 0;
  // Flushes the sound and completes the container; returns the first error (an errno value)
  // the file's writes met, 0 when none did.
  virtual int finish() = 0;
};

}  // namespace vex
