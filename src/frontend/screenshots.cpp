/*
 * Saves display pages as PNG files and works out the folder for them. screenshotFolder tries the
 * environment first, then the text of user-dirs.dirs, then a default under home, and shownFolder
 * shortens the result for display. saveWindowScreenshot makes the folder, picks a free pair of
 * names and calls writeScreenshot twice, once without a scale and once with it. Nothing is kept
 * between calls.
 */
#include "frontend/screenshots.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "output/page_files.h"
#include "picture/palette.h"
#include "picture/sharp_scaler.h"

namespace vex {
namespace {

constexpr int fourByThreeWidth = 320;
constexpr int fourByThreeHeight = 240;

// A file that cannot be opened gives empty text, which picturesDirInUserDirs treats as having no
// entry.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Unset, empty and relative values all count as not given, so the caller moves on to its next
// choice.
std::optional<std::filesystem::path> absoluteFrom(const char* value) {
  if (value == nullptr || *value != '/') return std::nullopt;
  return std::filesystem::path(value);
}

// The value between the double quotes of a user-dirs.dirs line, as the shell would read it
// (only \" and \\ and \$ are escapes there).
std::string unquoted(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

}  // namespace

void writeScreenshot(const std::string& path, const Display& display, int page,
                     std::optional<int> scale) {
  if (!scale) {
    writePng(path, display, page);
    return;
  }
  // The target size ignores the page's own shape: scale 4 gives 1280x960 whatever the display's
  // width and height.
  const RgbImage scaled =
      sharpScale(display.pagePixels(page), display.width(), display.height(),
                 paletteTables(display), fourByThreeWidth * *scale, fourByThreeHeight * *scale);
  writePng(path, scaled.rgb, scaled.width, scaled.height);
}

std::optional<std::filesystem::path> picturesDirInUserDirs(std::string_view text,
                                                           const std::filesystem::path& home) {
  constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
  // Overwritten by each later valid line, so the last one wins, as when a shell reads the file.
  std::optional<std::filesystem::path> found;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const std::size_t open = start + key.size();
    const std::size_t close = line.rfind('"');
    // With no closing quote, rfind finds the opening one at open - 1, and the line is skipped.
    if (close == std::string::npos || close < open) continue;
    const std::string value = unquoted(std::string_view(line).substr(open, close - open));
    if (value.starts_with("$HOME")) {
      // The path after $HOME starts with a slash, and joining an absolute path would replace home;
      // relative_path() drops the slash, so "$HOME/Shots" gives home / "Shots".
      found = home / std::filesystem::path(value.substr(5)).relative_path();
    } else if (value.starts_with('/')) {
      found = std::filesystem::path(value);
    }
  }
  return found;
}

std::filesystem::path screenshotFolder(const Environment& environment) {
  const char* homeValue = environment("HOME");
  const std::filesystem::path home = homeValue != nullptr ? homeValue : ".";
  std::optional<std::filesystem::path> pictures = absoluteFrom(environment("XDG_PICTURES_DIR"));
  if (!pictures) {
    const std::filesystem::path config =
        absoluteFrom(environment("XDG_CONFIG_HOME")).value_or(home / ".config");
    pictures = picturesDirInUserDirs(fileText(config / "user-dirs.dirs"), home);
  }
  return pictures.value_or(home / "Pictures") / "vexshard";
}

std::string shownFolder(const std::filesystem::path& folder, const Environment& environment) {
  const char* homeValue = environment("HOME");
  std::string_view home = homeValue != nullptr ? homeValue : "";
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  const std::string text = folder.string();
  // The character after the home prefix must be a slash or the end: with home "/home/al",
  // "/home/al/x" becomes "~/x" but "/home/alex" stays whole. A home of "/" or an empty one is
  // never shortened.
  const bool inHome = home.size() > 1 && text.starts_with(home) &&
                      (text.size() == home.size() || text[home.size()] == '/');
  if (!inHome) return text;
  std::string shown = "~";
  shown.append(text, home.size());
  return shown;
}

std::vector<std::string> saveWindowScreenshot(const Display& display,
                                              const std::filesystem::path& folder,
                                              const std::string& stamp, int scale) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw std::runtime_error("cannot make the folder " + folder.string() + ": " + error.message());
  const std::string size =
      std::to_string(fourByThreeWidth * scale) + "x" + std::to_string(fourByThreeHeight * scale);
  const auto names = [&](const std::string& base) {
    return std::vector<std::string>{(folder / (base + ".png")).string(),
                                    (folder / (base + "-" + size + ".png")).string()};
  };
  std::vector<std::string> paths = names("vexshard-" + stamp);
  // Both names must be free, so the pair shares one number: if either file exists, the next try
  // ends in "-2", then "-3".
  for (int n = 2; std::filesystem::exists(paths[0]) || std::filesystem::exists(paths[1]); ++n) {
    paths = names("vexshard-" + stamp + "-" + std::to_string(n));
  }
  const int page = display.visiblePage();
  writeScreenshot(paths[0], display, page, std::nullopt);
  writeScreenshot(paths[1], display, page, scale);
  return paths;
}

}  // namespace vex
