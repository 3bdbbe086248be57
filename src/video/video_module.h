// The video module: the FFmpeg encoder built as a library of its own, which the program loads
// only when a video is asked for, so that a run without one never maps FFmpeg's libraries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "video/video_encoder.h"

namespace vex {

// Raised whenever anything the entry hands over changes (VideoModuleEntry, VideoEncoder,
// VideoFormat, YuvPlanes), so that a program never uses a module built for another version.
inline constexpr int videoModuleInterface = 2;

// What the module offers. interfaceVersion comes first, so that it can be checked before
// anything else of a module is touched.
struct VideoModuleEntry {
  int interfaceVersion;
  // An encoder writing the container into descriptor, an open file that the caller keeps and
  // names path; throws VideoError naming the path.
  std::unique_ptr<VideoEncoder> (*open)(int descriptor, const std::string& path,
                                        const VideoFormat& format, VideoContainer container);
};

// The module's file, and its one exported function: extern "C" const VideoModuleEntry* NAME().
inline constexpr const char* videoModuleFileName = "vexshard-video.so";
inline constexpr const char* videoModuleEntryName = "vex_video_module_entry";
// The Debian package that holds the module, for a game installed without it.
inline constexpr const char* videoModulePackage = "vexshard-video";

// Where the module may be for the program at programPath, in the order tried: beside it (the
// build tree), then the install's library folder relative to it. Never the current folder,
// the environment or a path from the user.
std::vector<std::string> videoModulePlaces(const std::string& programPath);

// The module at the first of places that exists, loaded for the rest of the process; throws
// VideoError ("video output is not available: ...") when none is there or it does not load.
const VideoModuleEntry& loadVideoModule(const std::vector<std::string>& places);

// The same for the running program.
const VideoModuleEntry& loadVideoModule();

}  // namespace vex
