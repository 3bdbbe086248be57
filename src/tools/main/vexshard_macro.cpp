// vexshard-macro: tries macro strings outside the game; one function per subcommand.
#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "output/page_files.h"
#include "platform/display/display.h"
#include "platform/error.h"
#include "tools/macro_play.h"

namespace {

// The literals are joined at compile time, so VEX_VERSION has to be a string literal macro. Both
// the version flag and main's own printing use this text.
constexpr const char* version = "vexshard-macro " VEX_VERSION;
// The upper bound the --scale check enforces; that option's help text spells out 16 separately, so
// change both together.
constexpr int maxScale = 16;

// The commands the interpreters take, as --help lists them.
const std::vector<vex::cli::HelpRow> graphicsCommands{
    {"M x,y", "line to x,y"},
    {"M +x,-y", "line by x,y steps, scaled and turned (a sign makes it relative)"},
    {"U n  D n  L n  R n", "line up, down, left, right by n steps (default 1)"},
    {"B", "the next move does not draw"},
    {"N", "the next move returns the pen where it started"},
    {"S n", "scale: a step is n/4 pixels, 1 to 255"},
    {"TA n", "turn relative moves by n degrees, -360 to 360"},
    {"C n", "colour, 0 to 15 (mode 7) or 0 to 1 (mode 2)"},
    {"P paint,border", "fill from the pen with paint up to the border colour"},
};

// These rows feed only the help text, so editing a range here changes no parsing. At its upper
// limit a tone lasts 65535 / 18.2, about 3601 seconds, or one hour.
const std::vector<vex::cli::HelpRow> musicCommands{
    {"A to G", "a note; then # or + (sharp) or - (flat), a length 1 to 64, dots"},
    {"O n", "octave, 0 to 6 (default 4)"},
    {"L n", "note length, 1 (whole) to 64 (default 4)"},
    {"T n", "tempo in quarter notes a minute, 32 to 255 (default 120)"},
    {"P n", "a rest of length n, then dots"},
    {"MF  MB", "foreground (the game waits) or background"},
    {"MN  ML  MS", "normal (7/8 sounds), legato (all) or staccato (3/4)"},
    {"tone:FREQ:TICKS", "a tone of 37 to 32767 Hz for 0 to 65535 ticks of 1/18.2 s"},
};

// Shared by the top-level help and the draw subcommand's footer, so the two can't drift apart.
std::string graphicsHelp() {
  return vex::cli::helpSection("Graphics commands (either case, blanks anywhere)",
                               graphicsCommands);
}

std::string musicHelp() {
  return vex::cli::helpSection("Music commands (either case, blanks anywhere)", musicCommands);
}

// Filled in by the parser through references; a field whose option is absent keeps its default.
// missingOutput relies on that, taking an empty path as an output not asked for.
struct DrawOptions {
  int mode = 7;
  std::string pngPath;
  std::string textDumpPath;
  vex::PictureScale scale;
  std::vector<std::string> macros;
};

// Binds each option to a field of options by reference, so options must still be alive when main
// calls app.parse.
void addDrawCommand(CLI::App& app, DrawOptions& options) {
  CLI::App* draw = app.add_subcommand("draw", "Draw graphics macro strings on a page");
  draw->add_option("--mode", options.mode, "Screen mode: 7 (320x200, 16 colours) or 2 (640x200)")
      ->type_name("7|2")
      ->check(vex::cli::oneOf({"7", "2"}));
  draw->add_option("--png", options.pngPath, "Write the page as a PNG picture")->type_name("FILE");
  draw->add_option("--scale", options.scale.factor, "Enlarge the PNG N times, 1 to 16")
      ->type_name("N")
      ->check(vex::cli::wholeNumber(1, maxScale));
  draw->add_flag("--aspect-correct", options.scale.aspectCorrect,
                 "Stretch the PNG's rows to 4:3, as a monitor showed them");
  draw->add_option("--text-dump", options.textDumpPath, "Write the page's text cells as UTF-8")
      ->type_name("FILE");
  draw->add_option("STRING", options.macros, "Macro strings, drawn in order with one pen")
      ->required();
  draw->footer(graphicsHelp());
}

// Plays music macro strings and tone:FREQ:TICKS items on a virtual clock (no real waiting).
void addPlayCommand(CLI::App& app, vex::PlayOptions& options) {
  CLI::App* play = app.add_subcommand("play", "Play music macro strings and tones");
  play->add_option("--wav", options.wavPath, "Write the speaker signal as a 16-bit mono WAV")
      ->type_name("FILE");
  play->add_flag("--timeline", options.timeline,
                 "Print START DURATION FREQ for each queue entry as it sounds");
  // Macros and tones share one list, which keeps their order on the command line.
  play->add_option("ITEM", options.items,
                   "Music macro strings or tone:FREQ:TICKS, played in order with one music state")
      ->required();
  play->footer(musicHelp());
}

// Returns the exit code so that a caller can report the problem and leave in one statement.
int usageError(const std::string& problem) {
  std::cerr << "vexshard-macro: " << problem << "\n";
  return vex::exitUsage;
}

// Nothing is checked before an output is asked for: a run without one would look like success.
std::string missingOutput(const CLI::App& app, const DrawOptions& draw,
                          const vex::PlayOptions& play) {
  if (app.got_subcommand("draw") && draw.pngPath.empty() && draw.textDumpPath.empty()) {
    return "draw: nothing to write: give --png FILE, --text-dump FILE or both";
  }
  // Reached with draw only when a text dump was asked for, since the check above has already
  // returned otherwise. So --text-dump page.txt --scale 2 is refused, while --scale 1 passes
  // because it equals no enlargement.
  if (app.got_subcommand("draw") && draw.pngPath.empty() &&
      (draw.scale.factor != 1 || draw.scale.aspectCorrect)) {
    return "draw: --scale and --aspect-correct need --png FILE";
  }
  if (app.got_subcommand("play") && play.wavPath.empty() && !play.timeline) {
    return "play: nothing to write: give --timeline, --wav FILE or both";
  }
  // An empty string means nothing is missing; main tests for exactly that.
  return {};
}

int runDraw(const DrawOptions& options) {
  // One display takes all the strings, so what one macro leaves in it is there for the next.
  vex::Display display;
  try {
    // Active and visible page 0, so the page drawn on is the page written out.
    display.setScreenMode(options.mode, 0, 0, 0);
    for (const std::string& macro : options.macros) display.drawMacro(macro);
  } catch (const vex::IllegalFunctionCall& error) {
    // The first macro that fails ends the run before either file is written, so no half-drawn page
    // is output.
    std::cerr << error.reportMarked() << "\n";
    return vex::exitFailure;
  }
  // These writes sit outside the try above, so their exceptions go to main's handler. If the PNG
  // throws, the text dump is not attempted.
  if (!options.pngPath.empty()) {
    vex::writePng(options.pngPath, display, display.activePage(), options.scale);
  }
  if (!options.textDumpPath.empty()) {
    vex::writeTextDump(options.textDumpPath, display, display.activePage());
  }
  return vex::exitSuccess;
}

void describe(CLI::App& app) {
  vex::cli::usePlainHelp(app);
  app.set_help_flag("-h,--help", "Print this help and end");
  app.set_version_flag("-V,--version", version, "Print the version and end");
  // Sets both the minimum and the maximum to one; with no subcommand, parsing throws the
  // RequiredError that main rewords.
  app.require_subcommand(1);
  app.footer(graphicsHelp() + "\n" + musicHelp());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"vexshard-macro: try VEXSHARD's graphics and music macro strings", "vexshard-macro"};
  // Must come before the subcommands are added: CLI11 copies the help flag and formatter from the
  // parent when a subcommand is created. The footer is copied too, then replaced by each
  // subcommand's own.
  describe(app);
  DrawOptions drawOptions;
  addDrawCommand(app, drawOptions);
  vex::PlayOptions playOptions;
  addPlayCommand(app, playOptions);
  try {
    // Help, version and missing arguments all arrive as exceptions derived from ParseError, so the
    // handler for ParseError itself has to stay last or it would catch them first.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& request) {
    return app.exit(request);
  } catch (const CLI::CallForVersion&) {
    std::cout << version << "\n";
    return vex::exitSuccess;
  } catch (const CLI::RequiredError& error) {
    // RequiredError covers two cases: no subcommand at all, or a subcommand without its STRING or
    // ITEM. Running just "draw" makes chosen true and gets the parser's own message.
    const bool chosen = app.got_subcommand("draw") || app.got_subcommand("play");
    return usageError(chosen ? vex::cli::parseErrorLine(app, error)
                             : "give a subcommand, draw or play (see --help)");
  } catch (const CLI::ParseError& error) {
    return usageError(vex::cli::parseErrorLine(app, error));
  }
  // Runs after a successful parse but before any drawing or playing, so a refused run leaves no
  // output behind.
  if (std::string problem = missingOutput(app, drawOptions, playOptions); !problem.empty()) {
    return usageError(problem);
  }
  try {
    if (app.got_subcommand("draw")) return runDraw(drawOptions);
    if (app.got_subcommand("play")) return vex::runPlay(playOptions, std::cout, std::cerr);
  } catch (const std::exception& error) {
    // Catches what runDraw lets through, such as an exception from writing a file, and exits with
    // failure rather than the usage code.
    std::cerr << "vexshard-macro: " << error.what() << "\n";
    return vex::exitFailure;
  }
  return vex::exitUsage;
}
