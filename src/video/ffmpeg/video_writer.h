// A video file of the screen and the speaker, written with FFmpeg's libraries: H.264 and AAC in
// .mp4, VP9 and Opus in .webm.
#pragma once

#include <memory>
#include <string>

#include "video/video_encoder.h"

namespace vex {

// An encoder writing the container into descriptor (an open file that the caller puts in
// place; an .mp4 needs one it can seek in, and gets its index at the front when it can also
// read it back); throws VideoError naming path.
std::unique_ptr<VideoEncoder> openFfmpegEncoder(int descriptor, const std::string& path,
                                                const VideoFormat& format,
                                                VideoContainer container);

}  // namespace vex
