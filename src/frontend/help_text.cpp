/*
 * Builds the text that closes the program's --help. Each table pairs a key, path or status with
 * its meaning, and helpFooter renders the tables through cli::helpSection in a fixed order, joined
 * by newlines.
 */
#include "frontend/help_text.h"

#include <vector>

#include "cli/command_line.h"

namespace vex {
namespace {

// The keys as bound by default.
const std::vector<cli::HelpRow> gameKeys{
    {"Left, Right arrows", "turn left (counter-clockwise), turn right"},
    {"Up arrow", "thrust"},
    {"Space", "fire"},
    {"Esc", "end the game (in a replay: end the replay)"},
    {"any key", "at the farewell: end the program"},
};

const std::vector<cli::HelpRow> windowKeys{
    {"Alt+Enter, F11", "fullscreen on and off"},
    {"F12", "save a screenshot"},
    {"Ctrl+F8", "sound off and on"},
    {"Pause, P", "pause and resume"},
    {"Minus, Equals", "volume down, up"},
};

const std::vector<cli::HelpRow> viewerKeys{
    {"Pause, P", "pause and resume"},
    {"Right arrow", "one frame on, while paused"},
    {"Tab (held)", "fast-forward, without sound"},
};

// Both rows name a path and nothing else, hence the empty second column; the default holds where
// XDG_CONFIG_HOME is not set.
const std::vector<cli::HelpRow> settingsFiles{
    {"$XDG_CONFIG_HOME/vexshard/vexshard.toml", ""},
    {"(default ~/.config/vexshard/vexshard.toml)", ""},
};

const std::vector<cli::HelpRow> bestRunsFolder{
    {"$XDG_DATA_HOME/vexshard/best/", ""},
    {"(default ~/.local/share/vexshard/best/)", ""},
};

// 130, 143 and 129 are 128 plus the signal's number: SIGINT 2, SIGTERM 15, SIGHUP 1. These rows
// are plain text, so a change to the exit codes has to be made here too.
const std::vector<cli::HelpRow> exitStatuses{
    {"0", "the game ended, or the window was closed"},
    {"1", "no display, a stop on \"Illegal function call\", or an output not written"},
    {"2", "a bad option, value, demo or settings file"},
    {"130, 143, 129", "ended by SIGINT, SIGTERM or SIGHUP"},
};

}  // namespace

std::string helpFooter() {
  return cli::helpSection("Game keys", gameKeys) + "\n" +
         cli::helpSection("Window keys", windowKeys) + "\n" +
         cli::helpSection("Replay viewer keys", viewerKeys) + "\n" +
         cli::helpSection("Settings file", settingsFiles) + "\n" +
         cli::helpSection("Best runs' folder", bestRunsFolder) + "\n" +
         cli::helpSection("Exit status", exitStatuses);
}

}  // namespace vex
