// Screenshots as the player saw them: a page enlarged sharp at 4:3 beside the native one, and
// the folder the window's screenshot key saves into.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.h"

namespace vex {

// The 4:3 copy of a window screenshot: 4 x 320x240.
inline constexpr int windowScreenshotScale = 4;

// A page as a PNG: at native size, or with a scale at scale x 320x240 (the page stretched to
// 4:3 with the sharp scaling); throws std::runtime_error naming the path.
void writeScreenshot(const std::string& path, const Display& display, int page,
                     std::optional<int> scale);

// XDG_PICTURES_DIR as a user-dirs.dirs file sets it ("$HOME/..." or an absolute path).
std::optional<std::filesystem::path> picturesDirInUserDirs(std::string_view text,
                                                           const std::filesystem::path& home);

// Reads an environment variable; nullptr when unset.
using Environment = std::function<const char*(const char*)>;

// Where the window's screenshots go: "vexshard" in the XDG pictures folder (the variable
// XDG_PICTURES_DIR, else the user-dirs.dirs file, else ~/Pictures).
std::filesystem::path screenshotFolder(const Environment& environment);

// The folder as a notice names it, short: the home folder as "~".
std::string shownFolder(const std::filesystem::path& folder, const Environment& environment);

// The visible page saved in folder (made if missing) under names from stamp, at native size
// and as the 4:3 copy; returns the paths written, native first. Throws std::runtime_error.
std::vector<std::string> saveWindowScreenshot(const Display& display,
                                              const std::filesystem::path& folder,
                                              const std::string& stamp, int scale);

}  // namespace vex
