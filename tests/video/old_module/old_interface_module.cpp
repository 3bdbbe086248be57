// A video module built for another interface version: the program must refuse it before using
// anything else of it.
#include "video/video_module.h"

namespace {

constexpr vex::VideoModuleEntry entry{vex::videoModuleInterface + 1, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const vex::VideoModuleEntry*
vex_video_module_entry() {
  return &entry;
}
