// vexshard-macro: tries macro strings outside the game; one function per subcommand.
#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/screenshot.h"
#include "platform/display/display.h"
#include "platform/error.h"
#include "tools/macro_play.h"

namespace {

struct DrawOptions {
  int mode = 7;
  std::string pngPath;
  std::string textDumpPath;
  std::vector<std::string> macros;
};

void addDrawCommand(CLI::App& app, DrawOptions& options) {
  CLI::App* draw = app.add_subcommand("draw", "Draw graphics macro strings on a page");
  draw->add_option("--mode", options.mode, "Screen mode: 7 (320x200, 16 colours) or 2 (640x200)")
      ->check(CLI::IsMember({7, 2}));
  draw->add_option("--png", options.pngPath, "Write the page as a PNG picture");
  draw->add_option("--text-dump", options.textDumpPath, "Write the page's text cells as UTF-8");
  draw->add_option("STRING", options.macros, "Macro strings, drawn in order with one pen")
      ->required();
}

int runDraw(const DrawOptions& options) {
  vex::Display display;
  try {
    // Active and visible page 0, so the page drawn on is the page written out.
    display.setScreenMode(options.mode, 0, 0, 0);
    for (const std::string& macro : options.macros) display.drawMacro(macro);
  } catch (const vex::IllegalFunctionCall& error) {
    std::cerr << error.report() << "\n";
    return vex::exitFailure;
  }
  if (!options.pngPath.empty()) vex::writePng(options.pngPath, display, display.activePage());
  if (!options.textDumpPath.empty())
    vex::writeTextDump(options.textDumpPath, display, display.activePage());
  return vex::exitSuccess;
}

// Plays music macro strings and tone:FREQ:TICKS items on a virtual clock (no real waiting).
void addPlayCommand(CLI::App& app, vex::PlayOptions& options) {
  CLI::App* play = app.add_subcommand("play", "Play music macro strings and tones");
  play->add_option("--wav", options.wavPath, "Write the speaker signal as a 16-bit mono WAV");
  play->add_flag("--timeline", options.timeline,
                 "Print START DURATION FREQ for each queue entry as it sounds");
  play->add_option("STRING", options.items,
                   "Music macro strings or tone:FREQ:TICKS, played in order with one music state")
      ->required();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"vexshard-macro: try VEXSHARD's macro strings"};
  app.require_subcommand(1);
  DrawOptions drawOptions;
  addDrawCommand(app, drawOptions);
  vex::PlayOptions playOptions;
  addPlayCommand(app, playOptions);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? vex::exitSuccess : vex::exitUsage;
  }
  try {
    if (app.got_subcommand("draw")) return runDraw(drawOptions);
    if (app.got_subcommand("play")) return vex::runPlay(playOptions, std::cout, std::cerr);
  } catch (const std::exception& error) {
    std::cerr << "vexshard-macro: " << error.what() << "\n";
    return vex::exitFailure;
  }
  return vex::exitUsage;
}
