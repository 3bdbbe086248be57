/*
 * Finds, loads and checks the shared library that holds the video encoder. The running program's
 * path gives the candidate places; the first file found is loaded, and its entry function returns
 * the table handed to the caller. Steps that fail end in unavailable(), which gives their messages
 * a common start.
 */
#include "video/video_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vex {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void unavailable(const std::string& why) {
  throw VideoError("--video-out: video output is not available: " + why);
}

std::string runningProgram() {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error) unavailable("the program's own path is unknown (" + error.message() + ")");
  return path.string();
}

// dlerror clears its message on returning it, so this is called once per failure, before any other
// loader call.
std::string lastLoaderError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown error";
}

}  // namespace

std::vector<std::string> videoModulePlaces(const std::string& programPath) {
  const fs::path folder = fs::path(programPath).parent_path();
  return {(folder / videoModuleFileName).string(),
          (folder / VEX_VIDEO_MODULE_FOLDER / videoModuleFileName).lexically_normal().string()};
}

const VideoModuleEntry& loadVideoModule(const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    // A place with no file is skipped; a file that is there but fails to load or match ends the
    // search, so its own error is reported.
    if (access(place.c_str(), F_OK) != 0) continue;
    // Never closed: the encoders it makes live on code of its own.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW binds all symbols during dlopen, so an unresolved one fails here and not in the
    // middle of encoding.
    if (module == nullptr) unavailable(lastLoaderError());
    using Entry = const VideoModuleEntry* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, videoModuleEntryName));
    if (entry == nullptr) unavailable(place + " is no video module (" + lastLoaderError() + ")");
    const VideoModuleEntry* offered = entry();
    if (offered->interfaceVersion != videoModuleInterface) {
      unavailable(place + " is of interface version " + std::to_string(offered->interfaceVersion) +
                  ", this program needs " + std::to_string(videoModuleInterface));
    }
    return *offered;
  }
  std::string searched;
  for (const std::string& place : places) searched += (searched.empty() ? "" : " or ") + place;
  // A packaged game leaves the module to a package of its own, so it says which.
  unavailable("no video module at " + searched + " (it comes with the package " +
              videoModulePackage + ")");
}

const VideoModuleEntry& loadVideoModule() {
  return loadVideoModule(videoModulePlaces(runningProgram()));
}

}  // namespace vex
