#include "frontend/program/program.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "frontend/end_signal.h"
#include "frontend/output_paths.h"
#include "frontend/program/headless_run.h"
#include "frontend/program/settings.h"
#include "frontend/program/video_recording.h"
#include "frontend/program/window_run.h"
#include "frontend/reporter.h"
#include "output/output_file.h"
#include "platform/error.h"
#include "platform/printable_text.h"

namespace vex {
namespace {

int writeSettingsFile(const Options& options, Reporter& reporter) {
  const std::string path = writeConfigTarget(options);
  if (path.empty()) {
    reporter.say("--write-config: neither HOME nor XDG_CONFIG_HOME is set; name a FILE");
    return exitUsage;
  }
  try {
    writeDefaultSettings(path);
  } catch (const std::exception& error) {
    reporter.say(error.what());
    return exitFailure;
  }
  reporter.say("settings written to " + printableText(path));
  return exitSuccess;
}

// The settings file read into the options; nullopt when it is bad (the line is written).
std::optional<FileSettings> settingsFor(Options& options, Reporter& reporter) {
  try {
    FileSettings settings = applySettings(options);
    for (const std::string& line : settings.warnings) reporter.say(line);
    return settings;
  } catch (const SettingsError& error) {
    reporter.say(error.what());
    return std::nullopt;
  }
}

const char* const noBestRuns = "this program keeps no best runs";

int listBestRuns(BestRunsPort* best, Reporter& reporter) {
  if (best == nullptr) {
    reporter.say(noBestRuns);
  } else {
    best->list(std::cout, reporter);
  }
  return exitSuccess;
}

// --replay best:N read as the Nth kept run's demo; false when there is none (the line is said).
bool findBestReplay(Options& options, BestRunsPort* best, Reporter& reporter) {
  if (best == nullptr) {
    reporter.say(noBestRuns);
    return false;
  }
  const Parsed<std::string> path = best->demoPath(*options.bestReplay, reporter);
  if (!path) {
    reporter.say("--replay: " + path.problem());
    return false;
  }
  try {
    options.replay = readDemoFile(*path);
  } catch (const DemoError& error) {
    reporter.say(error.what());
    return false;
  }
  options.replayPath = *path;
  if (std::string problem = outputPathsConflict(options); !problem.empty()) {
    reporter.say(problem);
    return false;
  }
  return true;
}

}  // namespace

int runProgram(int argc, const char* const* argv, BestRunsPort* best) {
  reportWriteSignalsAsErrors();
  // Every line for standard error passes here, so no part of it can drive the terminal.
  ErrorStreamReporter errorStream;
  ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::cout << parsed.output;
    if (!parsed.error.empty()) errorStream.say(parsed.error);
    return parsed.exitCode;
  }
  Options& options = *parsed.options;
  if (options.writeConfig) return writeSettingsFile(options, errorStream);
  if (options.listBest) return listBestRuns(best, errorStream);
  if (options.bestReplay && !findBestReplay(options, best, errorStream)) return exitUsage;
  const std::optional<FileSettings> settings = settingsFor(options, errorStream);
  if (!settings) return exitUsage;
  if (std::string problem = outputsProblem(options); !problem.empty()) {
    errorStream.say(problem);
    return exitFailure;
  }
  installInterruptHandler();
  try {
    std::unique_ptr<VideoRecording> video = openVideo(options);
    if (options.headless) return runHeadless(options, std::move(video), errorStream);
    std::optional<WindowRun> run;
    const int status = runInWindow(options, *settings, best, run, errorStream);
    if (video && run && interruptRequested()) {
      // Ctrl+C asked to stop now, not to sit through a render. A signal that came after play
      // still ends the program as a signal does, the video unwritten.
      reportDroppedVideo(*options.videoOutPath, errorStream);
      return status == exitSuccess ? exitAfterSignal + endSignal() : status;
    } else if (video && run) {
      const int rendered =
          renderWindowRunVideo(options, run->demo, run->framesRun, std::move(video), errorStream);
      if (status == exitSuccess) return rendered;
    }
    return status;
  } catch (const IllegalFunctionCall& error) {
    errorStream.stopped(error);
    return exitFailure;
  } catch (const std::exception& error) {
    errorStream.say(error.what());
    return exitFailure;
  }
}

}  // namespace vex
