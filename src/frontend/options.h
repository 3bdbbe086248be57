// The command line of vexshard: what a run is asked to do, checked before anything starts.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/demo.h"
#include "platform/parsed.h"
#include "video/formats/video_plan.h"

namespace vex {

// When a screenshot or text dump is taken.
struct CaptureRequest {
  enum class When { frame, title, farewell };
  When when = When::frame;
  int frame = 0;  // for When::frame: after that frame's page copy
  std::string path;
  int lastFrame = 0;  // above 0: every frame from frame to lastFrame, path a frame pattern
  bool operator==(const CaptureRequest&) const = default;

  bool isRange() const { return lastFrame > 0; }
  int last() const { return isRange() ? lastFrame : frame; }
  // The file for one of its frames: the path, or the pattern with the frame number put in.
  std::string pathFor(int shownFrame) const;
};

enum class ScaleFilter { sharp, nearest };

inline constexpr int maxFps = 1000;
inline constexpr int maxScale = 16;
inline constexpr int maxVolume = 100;

struct Options {
  bool headless = false;
  std::optional<std::string> recordPath;
  std::optional<std::string> replayPath;
  std::optional<Demo> replay;
  std::optional<int> bestReplay;  // --replay best:N: the Nth kept run, found by the program
  bool listBest = false;          // --best: list the kept runs and end
  double clock = 0;  // headless start reading
  std::optional<int> frameLimit;
  int fps = 60;  // 0 = unpaced
  std::optional<std::string> tracePath;
  std::optional<std::string> timingPath;  // when each frame read its key and was shown
  std::vector<CaptureRequest> screenshots;
  std::vector<CaptureRequest> textDumps;
  std::optional<std::string> audioOutPath;
  bool mute = false;
  std::optional<int> scale;
  bool fullscreen = false;
  ScaleFilter filter = ScaleFilter::sharp;
  int volume = maxVolume;
  std::optional<int> startFrame;  // a replay in the window: shown from this frame on
  bool startPaused = false;
  std::optional<std::string> configPath;
  // Write the default settings file and end; empty: to the settings path.
  std::optional<std::string> writeConfig;
  // The flags given that the settings file can also set ("--scale"): the flags win.
  std::set<std::string, std::less<>> givenFlags;
  std::optional<int> screenshotScale;  // --screenshot pictures at N x 320x240
  std::optional<std::string> videoOutPath;
  int videoWidth = 960;
  int videoHeight = 720;
  VideoPlan videoPlan;  // how the video is encoded within the memory allowed
};

// Either options to run with, or a way to end at once: --help and --version print to
// standard output and end with 0; a bad command line has one line for standard error and 2.
struct ParsedCommandLine {
  std::optional<Options> options;
  int exitCode = 0;
  std::string output;  // for standard output
  std::string error;   // one line, for standard error after the program's name
};

// The project's version, as CMake has it.
inline constexpr const char* programVersion = VEX_VERSION;

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// A record (--trace - or --timing -) has standard output, so the farewell's result line, which
// otherwise follows the run there, is left out.
bool recordHasStandardOutput(const Options& options);

// "WxH" as --video-size takes it: even sizes within reason.
Parsed<std::pair<int, int>> parseVideoSize(const std::string& text);

// "WHEN:FILE" as --screenshot and --text-dump take it.
Parsed<CaptureRequest> parseCaptureRequest(const std::string& text);

}  // namespace vex
