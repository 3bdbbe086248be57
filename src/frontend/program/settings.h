// The settings file (TOML): window, sound and input settings a player keeps between runs, read
// before play and written only when asked (--write-config).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/options.h"
#include "input/bindings.h"

namespace vex {

// What a file sets; what it leaves out stays as the command line or the default has it.
struct FileSettings {
  std::optional<int> scale;  // 0: the largest that fits comfortably
  std::optional<bool> fullscreen;
  std::optional<ScaleFilter> filter;
  std::optional<int> fps;
  std::optional<bool> pauseOnFocusLoss;
  std::optional<bool> mute;
  std::optional<int> volume;
  std::optional<bool> keepBestRuns;  // games played in the window enter the best runs
  InputBindings bindings = defaultBindings();  // a list in the file replaces its default
  std::vector<std::string> warnings;           // one line each: unknown keys
};

// what() is one line: "FILE:LINE: KEY: problem" (or "FILE: problem").
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far above any real settings file, which is a few kilobytes nesting two levels deep.
inline constexpr std::size_t maxSettingsBytes = std::size_t{1} << 20;
inline constexpr std::size_t maxSettingsNesting = 32;

// Throws SettingsError; a text larger or nesting deeper than the limits is refused unparsed.
FileSettings parseSettings(std::string_view text, const std::string& fileName);
FileSettings readSettingsFile(const std::string& path);

// Reads the settings file (--config's, or the settings path's when it is there; a headless run
// only --config's) into the options wherever the command line did not set them; the rest of
// what it sets comes back.
FileSettings applySettings(Options& options);

// --write-config's file: its own, else --config's, else the settings path; empty when none.
std::string writeConfigTarget(const Options& options);

// $XDG_CONFIG_HOME/vexshard/vexshard.toml, else ~/.config/vexshard/vexshard.toml; empty when
// neither variable is set.
std::string defaultSettingsPath();

// Every setting at its default, each with a comment, as --write-config writes it.
std::string defaultSettingsText();

// Writes the default file (and its folder); never over an existing file. Throws
// std::runtime_error with one line naming the path.
void writeDefaultSettings(const std::string& path);

}  // namespace vex
