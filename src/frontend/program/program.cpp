#include "frontend/program/program.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "frontend/frame_pacer.h"
#include "frontend/harness.h"
#include "frontend/output_paths.h"
#include "frontend/play_control.h"
#include "frontend/program/settings.h"
#include "frontend/program/video_recording.h"
#include "frontend/program/window_commands.h"
#include "frontend/progress_line.h"
#include "frontend/rushable_services.h"
#include "frontend/screenshots.h"
#include "frontend/window_audio_capture.h"
#include "loop/run_game.h"
#include "output/output_file.h"
#include "output/page_files.h"
#include "output/wav_writer.h"
#include "platform/clock/real_clock.h"
#include "platform/clock/virtual_clock.h"
#include "platform/error.h"
#include "platform/printable_text.h"
#include "platform/random/random.h"
#include "platform/sound/sound_system.h"
#include "sdl/audio_device.h"
#include "sdl/sdl_window.h"

namespace vex {
namespace {

// Every line for standard error passes here, so no part of it can drive the terminal.
void say(std::string_view line) { std::cerr << "vexshard: " << printableText(line) << "\n"; }

// The services one run needs whichever way it is shown.
struct RunParts {
  Display display;
  EmulatedKeyboard keyboard;
  Random random;
};

// How a run ended: played out to the farewell, asked to stop, or stopped by an error.
struct RunEnd {
  bool farewellShown = false;
  std::optional<IllegalFunctionCall> stop;  // reported, and the run's outputs still written
  std::exception_ptr failure;               // any other error: raised again once they are
};

// Runs the game to its end, or until it is asked to stop or fails; sound stops on any way out
// but the game's own end (whose tune is left to finish).
RunEnd playGame(Game& game, Harness& harness, SoundSystem& sound) {
  RunEnd end;
  try {
    runGame(game);
    harness.programEnds();
    end.farewellShown = true;
    return end;
  } catch (const EndRequested&) {
  } catch (const IllegalFunctionCall& stop) {
    end.stop = stop;
  } catch (const std::exception&) {
    end.failure = std::current_exception();
  }
  sound.stopAll();
  return end;
}

void reportStop(const IllegalFunctionCall& error) { say(error.report()); }

// Every way of ending writes the outputs (the demo of the run so far among them, and the video
// when there is one); then an error that stopped the run is raised again, or a signal that
// ended it sets the status.
int finishRun(Harness& harness, WavFile* wav, const RunEnd& end,
              const std::function<bool()>& writeVideo = {}) {
  if (end.stop) reportStop(*end.stop);
  bool written = harness.writeOutputs(wav);
  if (writeVideo) written &= writeVideo();
  if (end.failure) std::rethrow_exception(end.failure);
  if (end.stop || !written) return exitFailure;
  return endSignal() != 0 ? exitAfterSignal + endSignal() : exitSuccess;
}

std::optional<double> replaySeed(const Options& options) {
  if (!options.replay) return std::nullopt;
  return options.replay->clock;
}

// The file is opened before play, so a bad path stops the program before anything runs.
std::unique_ptr<VideoRecording> openVideo(const Options& options) {
  if (!options.videoOutPath) return nullptr;
  const VideoFormat format{options.videoWidth, options.videoHeight, 60,
                           static_cast<int>(speakerSampleRateHz), options.videoPlan.reorder};
  return std::make_unique<VideoRecording>(*options.videoOutPath, format,
                                          options.videoPlan.workers);
}

// The speaker's samples as they are rendered: streamed to the sound file, and gathered for the
// video until the frame is over, when it takes them beside its pictures.
class SampleFeed : public SampleSink {
 public:
  SampleFeed(WavFile* wav, VideoRecording* video) : wav_(wav), video_(video) {}
  void take(std::span<const std::int16_t> samples) override {
    if (wav_ != nullptr) wav_->take(samples);
    if (video_ != nullptr) pending_.insert(pending_.end(), samples.begin(), samples.end());
  }
  bool used() const { return wav_ != nullptr || video_ != nullptr; }
  void operator()() {
    if (video_ == nullptr) return;
    video_->addSamples(pending_);
    pending_.clear();
  }

 private:
  WavFile* wav_;
  VideoRecording* video_;
  std::vector<std::int16_t> pending_;
};

// The video's last pictures and its file put in place, with the progress line kept while the
// last ranges are encoded; a failure is one line, and false.
bool finishVideo(VideoRecording& video, double elapsedSeconds, const Display& display,
                 ProgressLine& progress, long framesRun) {
  try {
    video.finish(elapsedSeconds, display, [&] { progress.update(framesRun); });
    progress.clear();
    return true;
  } catch (const std::exception& error) {
    progress.clear();
    say(error.what());
    return false;
  }
}

// What an end-of-run signal does to the video: a headless run's shows the run so far, as its
// other outputs do; the window run's, rendered again after play, is not worth the wait.
enum class VideoOnSignal { keep, drop };

// The unfinished video goes (the recording's file, never put in place, with it).
void reportDroppedVideo(const Options& options) {
  say(printableText(*options.videoOutPath) + " not written: interrupted");
}

int runHeadless(const Options& options, std::unique_ptr<VideoRecording> video,
                VideoOnSignal onSignal = VideoOnSignal::keep) {
  RunParts parts;
  VirtualClock clock(options.replay ? demoStartClock(*options.replay) : options.clock);
  std::optional<WavFile> wav;
  if (options.audioOutPath) wav.emplace(*options.audioOutPath, speakerSampleRateHz);
  SampleFeed feed(wav ? &*wav : nullptr, video.get());
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, feed.used() ? &feed : nullptr);
  sound->setMuted(options.mute);
  CueRecordingSound cues(sound->speaker());
  SeedingRandom random(parts.random, replaySeed(options));
  Harness harness(options, parts.display, clock, parts.keyboard, cues, random);
  Game game{GameState{}, Platform{parts.display, cues, clock, random, parts.keyboard, harness}};
  harness.attach(game.state);
  std::optional<ProgressLine> progress;
  if (video) {
    clock.setMoveObserver([&](double to) { video->showUntil(to, parts.display); });
    progress.emplace(progressTotal(options.frameLimit,
                                   options.replay ? options.replay->endFrame : std::nullopt));
  }
  const double frameSeconds = options.fps > 0 ? 1.0 / options.fps : 0.0;
  harness.setBetweenFrames([&] {
    harness.frameShown();  // nothing shows headless: the picture is done
    clock.advance(frameSeconds);
    sound->catchUp();
    feed();
    if (progress) progress->update(harness.framesRun());
  });
  const RunEnd end = playGame(game, harness, *sound);
  sound->catchUp();
  sound->stopAll();
  feed();
  std::function<bool()> writeVideo;
  if (video) progress->clear();  // the other outputs may have lines to write first
  if (video && onSignal == VideoOnSignal::drop && interruptRequested()) {
    reportDroppedVideo(options);
  } else if (video) {
    writeVideo = [&] {
      return finishVideo(*video, clock.elapsedSeconds(), parts.display, *progress,
                         harness.framesRun());
    };
  }
  return finishRun(harness, wav ? &*wav : nullptr, end, writeVideo);
}

// The window's run as a video: its demo rendered again on virtual time once play is over, so
// the video keeps the run's own 60 frames a second whatever the window managed to draw.
int renderWindowRunVideo(const Options& options, const Demo& demo, int framesRun,
                         std::unique_ptr<VideoRecording> video) {
  Options render;
  render.headless = true;
  render.replay = demo;
  render.frameLimit = framesRun;
  render.fps = options.fps;
  render.mute = options.mute;
  render.videoOutPath = options.videoOutPath;
  return runHeadless(render, std::move(video), VideoOnSignal::drop);
}

std::string screenshotStamp() {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return stamp;
}

// The window's events, as the running game hears them.
class WindowEvents : public WindowListener {
 public:
  WindowEvents(Harness& harness, PlayControl& control, const Display& display,
               std::optional<int> screenshotScale, bool replaying)
      : harness_(harness),
        control_(control),
        display_(display),
        scale_(screenshotScale),
        replaying_(replaying) {}

  void keyBytes(std::span<const std::uint8_t> bytes) override {
    // A replay hears only Esc from the real keyboard: it ends the replay's play, as the game's
    // Esc ends a game, with the farewell.
    if (replaying_ && bytes.size() == 1 && bytes[0] == escMake) {
      harness_.endPlay();
      control_.endPlay();
      return;
    }
    harness_.keyBytes(bytes);
  }
  void closeRequested() override { throw EndRequested{}; }
  void muteToggled() override { control_.toggleMute(); }
  void screenshotRequested() override {
    try {
      const std::filesystem::path folder = screenshotFolder(std::getenv);
      const std::vector<std::string> paths = saveWindowScreenshot(
          display_, folder, screenshotStamp(), scale_.value_or(windowScreenshotScale));
      // The picture has room for the folder; standard error names both files.
      control_.notify("screenshot saved in " + shownFolder(folder, std::getenv),
                      "screenshot saved as " + paths[0] + " and " + paths[1]);
    } catch (const std::exception& error) {
      control_.notify(error.what());
    }
  }
  void command(Action action, bool pressed) override { applyCommand(control_, action, pressed); }
  void gamepadChanged(const std::string& name, bool connected) override {
    control_.notify(std::string(connected ? "gamepad connected: " : "gamepad disconnected: ") +
                    name);
  }
  void focusLost() override { control_.focusLost(); }

 private:
  static constexpr std::uint8_t escMake = 0x01;
  Harness& harness_;
  PlayControl& control_;
  const Display& display_;
  std::optional<int> scale_;
  bool replaying_;
};

// The window run as the play control drives it between frames.
class WindowPlayHost : public PlayHost {
 public:
  struct Rushables {
    RushableClock& clock;
    RushableSound& sound;
  };

  WindowPlayHost(SdlWindow& window, const Display& display, SoundSystem& sound, Rushables rushables,
                 int fps)
      : window_(window), display_(display), sound_(sound), rushables_(rushables), pacer_(fps) {}

  void listen(WindowListener& events) { events_ = &events; }
  // Called as each present returns.
  void onPresented(std::function<void()> hook) { presented_ = std::move(hook); }

  void present(const std::string& notice) override {
    window_.setNotice(notice);
    window_.present(display_);
    if (presented_) presented_();
  }
  void pumpEvents() override {
    pumpEventsOnly();
    if (interruptRequested()) throw EndRequested{};
  }
  void pumpEventsOnly() {
    if (events_ != nullptr) window_.pumpEvents(*events_);
  }
  void pace() override { FramePacer::waitUntil(pacer_.nextStart(FramePacer::Clock::now())); }
  void waitAMoment() override { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
  void setSoundMuted(bool muted) override { sound_.setMuted(muted); }
  void setSoundHeld(bool held) override { sound_.setHeld(held); }
  void setVolume(int percent) override { sound_.setVolume(percent); }
  void setRushed(bool rushed) override {
    rushables_.clock.setRushing(rushed);
    rushables_.sound.setRushing(rushed);
  }
  double nowSeconds() override {
    return std::chrono::duration<double>(FramePacer::Clock::now().time_since_epoch()).count();
  }
  void report(const std::string& line) override { say(line); }

 private:
  SdlWindow& window_;
  const Display& display_;
  SoundSystem& sound_;
  Rushables rushables_;
  FramePacer pacer_;
  WindowListener* events_ = nullptr;
  std::function<void()> presented_;
};

// After the farewell the window stays, as the original's screen did, until a key is pressed
// (not a modifier alone), the window is closed or a signal comes; the window's commands still
// work.
class FarewellHold : public WindowListener {
 public:
  explicit FarewellHold(WindowEvents& events) : events_(events) {}

  void anyKeyPressed() override { over_ = true; }
  void keyBytes(std::span<const std::uint8_t>) override {}
  void closeRequested() override { over_ = true; }
  void muteToggled() override { events_.muteToggled(); }
  void screenshotRequested() override { events_.screenshotRequested(); }
  void command(Action action, bool pressed) override { events_.command(action, pressed); }
  void gamepadChanged(const std::string& name, bool connected) override {
    events_.gamepadChanged(name, connected);
  }
  void focusLost() override {}

  void run(WindowPlayHost& host, PlayControl& control) {
    host.listen(*this);
    while (!over_ && !interruptRequested()) {
      host.present(control.noticeText());
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      host.pumpEventsOnly();
    }
  }

 private:
  WindowEvents& events_;
  bool over_ = false;
};

// Keeps the window alive during the game's waits without drawing far more often than shown.
class IdlePresenter {
 public:
  IdlePresenter(WindowPlayHost& host, PlayControl& control) : host_(host), control_(control) {}

  void operator()() {
    host_.pumpEvents();
    const auto now = FramePacer::Clock::now();
    if (!control_.showing() || now - lastPresent_ < presentInterval) return;
    lastPresent_ = now;
    host_.present(control_.noticeText());
  }

 private:
  static constexpr std::chrono::milliseconds presentInterval{8};
  WindowPlayHost& host_;
  PlayControl& control_;
  FramePacer::Clock::time_point lastPresent_{};
};

// The frame a replay's play ends after, when it is known before play.
std::optional<int> lastFrame(const Options& options) {
  std::optional<int> last = options.frameLimit;
  if (options.replay && options.replay->endFrame) {
    last = std::min(last.value_or(*options.replay->endFrame), *options.replay->endFrame);
  }
  return last;
}

PlayControl::Setup playSetup(const Options& options, const FileSettings& settings) {
  return {options.replay.has_value(),
          options.startFrame,
          lastFrame(options),
          options.startPaused,
          options.mute,
          options.volume,
          settings.pauseOnFocusLoss.value_or(false)};
}

// What a window run leaves for a video made of it afterwards.
struct WindowRun {
  Demo demo;
  int framesRun = 0;
};

int runInWindow(const Options& options, const FileSettings& settings,
                std::optional<WindowRun>& run) {
  std::string problem;
  std::string windowWarning;
  std::unique_ptr<SdlWindow> window = SdlWindow::open(
      {options.scale, options.fullscreen, options.filter == ScaleFilter::sharp, settings.bindings},
      &problem, &windowWarning);
  if (!window) {
    say("no display available (" + problem + "); use --headless to run without a window");
    return exitFailure;
  }
  if (!windowWarning.empty()) say(windowWarning);
  RunParts parts;
  RealClock clock;
  std::optional<WavFile> wav;
  if (options.audioOutPath) wav.emplace(*options.audioOutPath, speakerSampleRateHz);
  // The capture outlives the device, whose thread writes into it until the device closes.
  WindowAudioCapture audio;
  std::unique_ptr<SoundSystem> sound =
      makeDeviceSound(clock, options.mute, [](const std::string& line) { say(line); });
  if (wav) audio.attach(*sound);
  RushableClock gameClock(clock);
  RushableSound speaker(sound->speaker(), [&sound] { sound->stopAll(); });
  CueRecordingSound cues(speaker);
  SeedingRandom random(parts.random, replaySeed(options));
  Harness harness(options, parts.display, gameClock, parts.keyboard, cues, random);
  Game game{GameState{}, Platform{parts.display, cues, gameClock, random, parts.keyboard, harness}};
  harness.attach(game.state);
  WindowPlayHost host(*window, parts.display, *sound, {gameClock, speaker}, options.fps);
  PlayControl control(playSetup(options, settings), host);
  WindowEvents events(harness, control, parts.display, options.screenshotScale,
                      options.replay.has_value());
  host.listen(events);
  host.onPresented([&harness] { harness.frameShown(); });
  clock.setIdleHook(IdlePresenter(host, control));
  harness.setBetweenFrames([&] {
    sound->catchUp();  // notices a lost audio device
    control.betweenFrames(harness.framesRun(), harness.playOver());
  });
  const RunEnd end = playGame(game, harness, *sound);
  // Scripts (a replay, a frame limit) never wait on a player.
  if (end.farewellShown && !options.replay && !options.frameLimit) {
    FarewellHold(events).run(host, control);
  }
  clock.setIdleHook({});
  sound->stopAll();
  if (wav) audio.render(clock.monotonicSeconds(), *wav);
  if (audio.overflowed()) {
    say("the sound file stops early: the run was too long");
  }
  run = WindowRun{harness.recordedDemo(), harness.framesRun()};
  const int status = finishRun(harness, wav ? &*wav : nullptr, end);
  // The result stays in the terminal once the window is gone (unless a record has the stream);
  // after the outputs, so a reader that has gone loses nothing else.
  if (end.farewellShown && options.tracePath != "-" && options.timingPath != "-") {
    std::cout << harness.farewellResult() << std::endl;
  }
  return status;
}

int writeSettingsFile(const Options& options) {
  const std::string path = writeConfigTarget(options);
  if (path.empty()) {
    say("--write-config: neither HOME nor XDG_CONFIG_HOME is set; name a FILE");
    return exitUsage;
  }
  try {
    writeDefaultSettings(path);
  } catch (const std::exception& error) {
    say(error.what());
    return exitFailure;
  }
  say("settings written to " + printableText(path));
  return exitSuccess;
}

// The settings file read into the options; nullopt when it is bad (the line is written).
std::optional<FileSettings> settingsFor(Options& options) {
  try {
    FileSettings settings = applySettings(options);
    for (const std::string& line : settings.warnings) say(line);
    return settings;
  } catch (const SettingsError& error) {
    say(error.what());
    return std::nullopt;
  }
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  reportWriteSignalsAsErrors();
  ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::cout << parsed.output;
    if (!parsed.error.empty()) std::cerr << printableText(parsed.error) << "\n";
    return parsed.exitCode;
  }
  Options& options = *parsed.options;
  if (options.writeConfig) return writeSettingsFile(options);
  const std::optional<FileSettings> settings = settingsFor(options);
  if (!settings) return exitUsage;
  if (std::string problem = outputsProblem(options); !problem.empty()) {
    say(problem);
    return exitFailure;
  }
  installInterruptHandler();
  try {
    std::unique_ptr<VideoRecording> video = openVideo(options);
    if (options.headless) return runHeadless(options, std::move(video));
    std::optional<WindowRun> run;
    const int status = runInWindow(options, *settings, run);
    if (video && run && interruptRequested()) {
      // Ctrl+C asked to stop now, not to sit through a render.
      reportDroppedVideo(options);
    } else if (video && run) {
      const int rendered =
          renderWindowRunVideo(options, run->demo, run->framesRun, std::move(video));
      if (status == exitSuccess) return rendered;
    }
    return status;
  } catch (const IllegalFunctionCall& error) {
    reportStop(error);
    return exitFailure;
  } catch (const std::exception& error) {
    say(error.what());
    return exitFailure;
  }
}

}  // namespace vex
