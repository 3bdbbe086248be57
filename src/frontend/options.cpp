/*
 * Turns the program's arguments into an Options value, or into an exit status with the text to
 * print. parseCommandLine lets CLI11 fill RawOptions and the plain flags; checkRaw then refuses
 * bad combinations and parses captures and video settings, adopt copies the remaining values over,
 * and outputPathsConflict looks at the finished paths. A replay's demo file is read last, once the
 * other checks have passed. Throughout, app.count tells an option that was given from one left at
 * its default.
 */
#include "frontend/options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <tuple>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "frontend/frame_pattern.h"
#include "frontend/help_text.h"
#include "frontend/output_paths.h"
#include "platform/error.h"
#include "platform/printable_text.h"
#include "platform/services.h"
#include "video/formats/video_formats.h"
#include "video/formats/video_plan.h"

namespace vex {
namespace {

// Frame numbers are kept as int, so the largest int is the limit, widened to long for the range
// check.
constexpr long maxFrame = std::numeric_limits<int>::max();
constexpr int minVideoSide = 16;
constexpr int maxVideoWidth = 7680;
constexpr int maxVideoHeight = 4320;
constexpr int maxVideoThreads = 64;

// Where CLI11 puts values that still need a check or a conversion. The clock, fps, volume and
// filter are copied to Options even when not given, so their values here are working defaults;
// most others count only once app.count has seen the option.
struct RawOptions {
  std::string record, replay, trace, timing, audioOut, config, writeConfig, videoOut, videoSize;
  std::vector<std::string> screenshots, textDumps;
  std::string filter = "sharp";
  double clock = 0;
  int frames = -1;  // counted as an int, so read as one
  int fps = 60;
  int scale = 0;
  int volume = maxVolume;
  int startFrame = 1;
  int videoThreads = 1;
  int screenshotScale = 0;
};

// Each group is one heading of --help, in this order.
void addPlayOptions(CLI::App& app, RawOptions& raw) {
  const std::string group = "Play";
  app.add_option("--record", raw.record, "Write this run's demo to FILE")
      ->type_name("FILE")
      ->group(group);
  // best:N and a file path share this option, so it stays text here and parseCommandLine tells
  // them apart.
  app.add_option("--replay", raw.replay,
                 "Take the key codes from a demo; best:N watches the Nth best run kept")
      ->type_name("FILE")
      ->group(group);
  app.add_option("--frames", raw.frames, "End play after frame N if it is still running")
      ->type_name("N")
      ->check(cli::wholeNumber(0, maxFrame))
      ->group(group);
  app.add_option("--fps", raw.fps, "Frames per second, 0 to 1000, 0 = unpaced (default 60)")
      ->type_name("N")
      ->check(cli::wholeNumber(0, maxFps))
      ->group(group);
}

// Flags need no further reading and go straight into options; options with a value go through raw.
void addHeadlessOptions(CLI::App& app, RawOptions& raw, Options& options) {
  const std::string group = "Headless runs and outputs";
  app.add_flag("--headless", options.headless,
               "No window or sound device; virtual time, frames as fast as they go")
      ->group(group);
  app.add_option("--clock", raw.clock, "Headless: the clock reading at start, 0 <= s < 86400")
      ->type_name("SECONDS")
      ->check(cli::realNumber(isTimeOfDay, "seconds from 0 to below 86400"))
      ->group(group);
  app.add_option("--trace", raw.trace, "Write one JSON object per frame to FILE")
      ->type_name("FILE")
      ->group(group);
  app.add_option("--timing", raw.timing,
                 "Write when each frame read its key and was shown, one JSON object a frame")
      ->type_name("FILE")
      ->group(group);
  app.add_option("--screenshot", raw.screenshots,
                 "The screen as a PNG at WHEN: a frame, title or farewell; A-B:PATTERN for "
                 "every frame from A to B, the number put at the pattern's %d (repeatable)")
      ->type_name("WHEN:FILE")
      ->group(group);
  app.add_option("--screenshot-scale", raw.screenshotScale,
                 "Screenshots enlarged sharp to N times 320x240, at 4:3, 1 to 16")
      ->type_name("N")
      ->check(cli::wholeNumber(1, maxScale))
      ->group(group);
  app.add_option("--text-dump", raw.textDumps,
                 "The text cells at WHEN as 25 lines of UTF-8 (repeatable)")
      ->type_name("WHEN:FILE")
      ->group(group);
  app.add_option("--audio-out", raw.audioOut, "The speaker signal as a 16-bit mono WAV")
      ->type_name("FILE")
      ->group(group);
}

// Headless or in the window: the window's run is rendered once it closes.
void addVideoOptions(CLI::App& app, RawOptions& raw) {
  const std::string group = "Videos";
  app.add_option("--video-out", raw.videoOut,
                 "The run with its sound as a video: .mp4 (H.264, AAC) or .webm (VP9, Opus)")
      ->type_name("FILE")
      ->group(group);
  app.add_option("--video-size", raw.videoSize, "The video's picture size (default 960x720)")
      ->type_name("WxH")
      ->group(group);
  app.add_option("--video-threads", raw.videoThreads,
                 "Encode N stretches of the video at once (default: the cores, at most 8)")
      ->type_name("N")
      ->check(cli::wholeNumber(1, maxVideoThreads))
      ->group(group);
}

void addWindowOptions(CLI::App& app, RawOptions& raw, Options& options) {
  const std::string group = "Window";
  app.add_flag("--mute", options.mute, "Keep the sound running silent (Ctrl+F8 toggles)")
      ->group(group);
  app.add_option("--scale", raw.scale, "Window size as N times 320x240, 1 to 16")
      ->type_name("N")
      ->check(cli::wholeNumber(1, maxScale))
      ->group(group);
  app.add_flag("--fullscreen", options.fullscreen, "Start in desktop fullscreen")->group(group);
  app.add_option("--filter", raw.filter, "Scaling: sharp (default) or nearest")
      ->type_name("sharp|nearest")
      ->check(cli::oneOf({"sharp", "nearest"}))
      ->group(group);
  app.add_option("--volume", raw.volume, "Sound volume, 0 to 100 (default 100)")
      ->type_name("N")
      ->check(cli::wholeNumber(0, maxVolume))
      ->group(group);
}

void addViewerOptions(CLI::App& app, RawOptions& raw, Options& options) {
  const std::string group = "Replay viewer";
  app.add_option("--start-frame", raw.startFrame,
                 "Replay in the window: run to frame N unseen, then show it")
      ->type_name("N")
      ->check(cli::wholeNumber(1, maxFrame))
      ->group(group);
  app.add_flag("--pause", options.startPaused, "Replay in the window: start paused")->group(group);
}

void addBestRunsOptions(CLI::App& app, Options& options) {
  app.add_flag("--best", options.listBest,
               "List the best runs kept, each one's demo replayed again to its score, and end")
      ->group("Best runs");
}

void addSettingsOptions(CLI::App& app, RawOptions& raw) {
  const std::string group = "Settings file";
  app.add_option("--config", raw.config, "Read the settings from FILE")
      ->type_name("FILE")
      ->group(group);
  // expected(0, 1) lets the option stand without a file. app.count sees it either way, so adopt
  // sets options.writeConfig in both cases.
  app.add_option("--write-config", raw.writeConfig,
                 "Write every default to FILE (default: the settings path)")
      ->type_name("[FILE]")
      ->expected(0, 1)
      ->group(group);
}

void addOptions(CLI::App& app, RawOptions& raw, Options& options) {
  cli::usePlainHelp(app);
  // CLI11 gives a new app a help flag of its own. It is taken off here and added again after the
  // other groups, so that Information comes last in the help.
  app.set_help_flag();
  addPlayOptions(app, raw);
  addHeadlessOptions(app, raw, options);
  addVideoOptions(app, raw);
  addWindowOptions(app, raw, options);
  addViewerOptions(app, raw, options);
  addBestRunsOptions(app, options);
  addSettingsOptions(app, raw);
  app.set_help_flag("-h,--help", "Print this help and end")->group("Information");
  app.set_version_flag("-V,--version", std::string("vexshard ") + programVersion,
                       "Print the version and end")
      ->group("Information");
  app.footer(helpFooter());
}

// Takes the whole text or fails: from_chars accepts no leading blank or plus sign and reports
// overflow, and the end check refuses 12x. A failed call may still have changed frame: 12-20
// leaves 12 in it.
bool parseFrameNumber(const std::string& text, int& frame) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frame);
  return error == std::errc() && end == text.data() + text.size();
}

// --write-config writes the file and ends, and --best lists the runs and ends: any option for a
// run would be dropped.
std::string endingOptionProblem(const CLI::App& app) {
  for (auto [ending, what] : {std::pair{"--write-config", "writes the settings file"},
                              std::pair{"--best", "lists the best runs"}}) {
    if (app.count(ending) == 0) continue;
    // parse_order follows the command line, so the message names the first option that clashes.
    // --write-config and --best given together are refused here as well, since neither has the
    // other's name.
    for (const CLI::Option* option : app.parse_order()) {
      const std::string name = option->get_name();
      if (name != ending && name != "--config") {
        return std::string(ending) + " cannot be used with " + name + ": it " + what +
               " and ends";
      }
    }
  }
  return {};
}

// An option the run would not use is refused rather than silently dropped.
std::string ignoredOptionProblem(const CLI::App& app, const Options& options) {
  if (app.count("--clock") > 0 && app.count("--replay") > 0) {
    return "--clock cannot be used with --replay: the demo's clock is used";
  }
  if (!options.headless) return {};
  for (const char* windowOnly : {"--scale", "--fullscreen", "--filter", "--volume"}) {
    if (app.count(windowOnly) > 0)
      return std::string(windowOnly) + " needs a window, not --headless";
  }
  return {};
}

// The checks CLI11 cannot make alone; an empty string when all is well.
std::string checkRaw(const RawOptions& raw, const CLI::App& app, Options& options) {
  // The checks return at the first problem, so their order decides which one the user sees. They
  // also fill the video size, plan and captures as they go, so options may be half filled when a
  // problem comes back; parseCommandLine then returns none of it.
  if (std::string problem = endingOptionProblem(app); !problem.empty()) return problem;
  if (app.count("--clock") > 0 && !options.headless) return "--clock needs --headless";
  for (const char* viewerOption : {"--start-frame", "--pause"}) {
    // One message serves both cases: no --replay at all, or a replay run headless.
    if (app.count(viewerOption) > 0 && (options.headless || app.count("--replay") == 0)) {
      return std::string(viewerOption) + " needs --replay in the window";
    }
  }
  if (std::string problem = ignoredOptionProblem(app, options); !problem.empty()) return problem;
  if (app.count("--video-out") > 0 && !videoContainerFor(raw.videoOut)) {
    return "--video-out: " + cli::shownValue(raw.videoOut) + " must end in .mp4 or .webm";
  }
  if (app.count("--video-size") > 0) {
    // The size is read before --video-out is looked for, so a malformed value is reported ahead of
    // the missing option.
    auto size = parseVideoSize(raw.videoSize);
    if (!size) return "--video-size: " + size.problem();
    if (app.count("--video-out") == 0) return "--video-size needs --video-out";
    std::tie(options.videoWidth, options.videoHeight) = *size;
  }
  if (app.count("--video-out") > 0) {
    // The 1 that raw.videoThreads starts with is not the default: without the option,
    // defaultVideoWorkers() decides.
    const int wanted = app.count("--video-threads") > 0 ? raw.videoThreads : defaultVideoWorkers();
    // The container can be dereferenced because the check on the file's ending above has already
    // returned for a name without one.
    const Parsed<VideoPlan> plan = planVideo(options.videoWidth, options.videoHeight,
                                             *videoContainerFor(raw.videoOut), wanted);
    if (!plan) return "--video-size: " + plan.problem();
    options.videoPlan = *plan;
  }
  for (const std::string& text : raw.screenshots) {
    auto request = parseCaptureRequest(text);
    if (!request) return "--screenshot: " + request.problem();
    // A range stays a single request: 1-600:f%d.png is stored once, and capture asks pathFor for
    // the name at each frame.
    options.screenshots.push_back(*request);
  }
  for (const std::string& text : raw.textDumps) {
    auto request = parseCaptureRequest(text);
    if (!request) return "--text-dump: " + request.problem();
    options.textDumps.push_back(*request);
  }
  return {};
}

// Optional fields are set only for options that were given, so later code can tell a value from
// nothing asked. Must follow checkRaw's success, as it repeats none of its checks.
void adopt(const RawOptions& raw, const CLI::App& app, Options& options) {
  auto given = [&app](const char* name) { return app.count(name) > 0; };
  if (given("--record")) options.recordPath = raw.record;
  if (given("--replay")) options.replayPath = raw.replay;
  if (given("--trace")) options.tracePath = raw.trace;
  if (given("--timing")) options.timingPath = raw.timing;
  if (given("--audio-out")) options.audioOutPath = raw.audioOut;
  if (given("--frames")) options.frameLimit = raw.frames;
  if (given("--scale")) options.scale = raw.scale;
  if (given("--start-frame")) options.startFrame = raw.startFrame;
  if (given("--config")) options.configPath = raw.config;
  if (given("--write-config")) options.writeConfig = raw.writeConfig;
  // fps, volume and filter hold a value in any case, so givenFlags is what shows that it came from
  // the command line.
  for (const char* flag : {"--scale", "--fullscreen", "--filter", "--fps", "--mute", "--volume"}) {
    if (given(flag)) options.givenFlags.insert(flag);
  }
  if (given("--screenshot-scale")) options.screenshotScale = raw.screenshotScale;
  if (given("--video-out")) options.videoOutPath = raw.videoOut;
  options.clock = raw.clock;
  options.fps = raw.fps;
  options.volume = raw.volume;
  // The option's oneOf check lets through sharp and nearest alone, so whatever is not nearest is
  // sharp.
  options.filter = raw.filter == "nearest" ? ScaleFilter::nearest : ScaleFilter::sharp;
}

// The error is one line on standard error, whatever the text it quotes holds.
ParsedCommandLine failure(std::string problem) {
  std::replace(problem.begin(), problem.end(), '\n', ' ');
  return ParsedCommandLine{std::nullopt, exitUsage, {}, problem};
}

constexpr std::string_view bestReplayPrefix = "best:";

// "best:N", the Nth kept run, which only the window watches.
Parsed<int> parseBestReplay(const std::string& text, bool headless) {
  int rank = 0;
  // The caller has matched the prefix, so substr starts inside the text or at its end. best:,
  // best:0 and best:2x are all refused here.
  if (!parseFrameNumber(text.substr(bestReplayPrefix.size()), rank) || rank < 1) {
    return refused(cli::shownValue(text) + " is not best:N with N a rank from 1 (./" +
                   printableText(text) + " for a file of that name)");
  }
  if (headless) return refused("best:N needs the window: headless runs never read the best runs");
  return rank;
}

// Splits at the first dash and writes both ends into request, comparing them only once both have
// been read. 10-20 gives 10 and 20, 5-5 is a range of one frame, 20-10 fails the last test, and -3
// has an empty start and is refused.
bool parseFrameRange(const std::string& text, CaptureRequest& request) {
  const std::size_t dash = text.find('-');
  return dash != std::string::npos && parseFrameNumber(text.substr(0, dash), request.frame) &&
         parseFrameNumber(text.substr(dash + 1), request.lastFrame) && request.frame >= 1 &&
         request.lastFrame >= request.frame;
}

}  // namespace

bool recordHasStandardOutput(const Options& options) {
  // A path that was not given is an empty optional, which compares unequal to any string.
  return options.tracePath == "-" || options.timingPath == "-";
}

std::string CaptureRequest::pathFor(int shownFrame) const {
  if (!isRange()) return path;
  // parseCaptureRequest has already refused a range whose pattern cannot be filled; the raw path
  // is the fallback for a request built elsewhere.
  return fillFramePattern(path, shownFrame).value_or(path);
}

Parsed<std::pair<int, int>> parseVideoSize(const std::string& text) {
  const std::size_t x = text.find('x');
  int width = 0;
  int height = 0;
  const bool read = x != std::string::npos && parseFrameNumber(text.substr(0, x), width) &&
                    parseFrameNumber(text.substr(x + 1), height);
  // The lower bounds also stop negative sizes, which from_chars reads as numbers. 960x720 passes,
  // 961x720 fails on its odd width, and 960x720x2 is not read at all because 720x2 is left after
  // the first x.
  if (!read || width < minVideoSide || height < minVideoSide || width > maxVideoWidth ||
      height > maxVideoHeight || width % 2 != 0 || height % 2 != 0) {
    return refused(cli::shownValue(text) + " is not WxH with even sizes from 16x16 to 7680x4320");
  }
  return std::pair{width, height};
}

Parsed<CaptureRequest> parseCaptureRequest(const std::string& text) {
  // The first colon splits, so the path may hold more of them: 5:a:b.png is frame 5 and the path
  // a:b.png.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) {
    return refused(cli::shownValue(text) + " is not WHEN:FILE");
  }
  CaptureRequest request;
  const std::string when = text.substr(0, colon);
  request.path = text.substr(colon + 1);
  if (when == "title") {
    request.when = CaptureRequest::When::title;
  } else if (when == "farewell") {
    request.when = CaptureRequest::When::farewell;
  } else if (parseFrameNumber(when, request.frame) && request.frame >= 1) {
    request.when = CaptureRequest::When::frame;
  } else if (parseFrameRange(when, request)) {
    request.when = CaptureRequest::When::frame;
    // Filling in the first frame just tries the pattern, so a missing or doubled %d is refused now
    // and not in mid-run. A single frame's path is not a pattern and is taken as it stands.
    if (auto filled = fillFramePattern(request.path, request.frame); !filled) {
      return filled.refusal();
    }
  } else {
    return refused(cli::shownValue(when) +
                   " is not a frame number from 1, title or farewell, nor a range A-B of frames "
                   "(A up to B)");
  }
  return request;
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app("VEXSHARD: steer the ship, shoot the rocks.", "vexshard");
  // CLI11 binds its options to these variables by reference, so raw and options must stay in place
  // until app.parse has written them.
  RawOptions raw;
  Options options;
  addOptions(app, raw, options);
  try {
    // CLI11 signals help and version with exceptions derived from ParseError, so their handlers
    // have to come before the general one.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return ParsedCommandLine{std::nullopt, exitSuccess, app.help(), {}};
  } catch (const CLI::CallForVersion&) {
    return ParsedCommandLine{
        std::nullopt, exitSuccess, std::string("vexshard ") + programVersion + "\n", {}};
  } catch (const CLI::ParseError& error) {
    return failure(cli::parseErrorLine(app, error));
  }
  if (std::string problem = checkRaw(raw, app, options); !problem.empty()) return failure(problem);
  adopt(raw, app, options);
  // Has to follow adopt, which sets the output paths.
  if (std::string problem = outputPathsConflict(options); !problem.empty()) return failure(problem);
  // Returns before any demo is read; checkRaw has already refused a --replay beside
  // --write-config.
  if (options.writeConfig) return ParsedCommandLine{std::move(options), exitSuccess, {}, {}};
  // A file that is really named best:3 can be given as ./best:3, which does not start with the
  // prefix.
  if (options.replayPath && options.replayPath->starts_with(bestReplayPrefix)) {
    const Parsed<int> rank = parseBestReplay(*options.replayPath, options.headless);
    if (!rank) return failure("--replay: " + rank.problem());
    // Only the rank is stored; options.replay stays empty on this branch.
    options.bestReplay = *rank;
  } else if (options.replayPath) {
    try {
      // Reading the demo during parsing makes a bad one a usage error, reported before a run
      // begins.
      options.replay = readDemoFile(*options.replayPath);
    } catch (const DemoError& error) {
      return failure(error.what());
    }
  }
  return ParsedCommandLine{std::move(options), exitSuccess, {}, {}};
}

}  // namespace vex
