/*
 * Judges a path by its last extension alone and never opens the file, so clip.mp4.bak gives
 * nullopt.
 */
#include "video/formats/video_formats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace vex {

std::optional<VideoContainer> videoContainerFor(std::string_view path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // Taking unsigned char matters: std::tolower is undefined for most negative values, which
  // non-ASCII bytes can be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp4") return VideoContainer::mp4;
  if (extension == ".webm") return VideoContainer::webm;
  return std::nullopt;
}

}  // namespace vex
