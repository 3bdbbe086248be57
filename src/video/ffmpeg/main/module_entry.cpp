// The one symbol the video module exports: what the program looks up after loading it.
#include "video/ffmpeg/video_writer.h"
#include "video/video_module.h"

namespace {

constexpr vex::VideoModuleEntry entry{vex::videoModuleInterface, vex::openFfmpegEncoder};

}  // namespace

extern "C" __attribute__((visibility("default"))) const vex::VideoModuleEntry*
vex_video_module_entry() {
  return &entry;
}
