#include "frontend/program/window_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/program/frame_pacer.h"
#include "frontend/game_run.h"
#include "frontend/output_paths.h"
#include "frontend/play/play_control.h"
#include "frontend/play/play_commands.h"
#include "frontend/play/rushable_services.h"
#include "frontend/screenshots.h"
#include "frontend/wav_output.h"
#include "frontend/program/window_audio_capture.h"
#include "platform/clock/real_clock.h"
#include "platform/sound/sound_system.h"
#include "sdl/audio_device.h"
#include "sdl/sdl_window.h"

namespace vex {
namespace {

std::string screenshotStamp() {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return stamp;
}

// The window's events, as the running game hears them.
class WindowEvents : public WindowListener {
 public:
  WindowEvents(RunHost& runHost, PlayControl& control, const Display& display,
               std::optional<int> screenshotScale, bool replaying)
      : runHost_(runHost),
        control_(control),
        display_(display),
        scale_(screenshotScale),
        replaying_(replaying) {}

  void keyBytes(std::span<const std::uint8_t> bytes) override {
    sendGameKey(runHost_, control_, replaying_, bytes);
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
  RunHost& runHost_;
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
                 int fps, Reporter& reporter)
      : window_(window),
        display_(display),
        sound_(sound),
        rushables_(rushables),
        pacer_(fps),
        reporter_(reporter) {}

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
  void report(const std::string& line) override { reporter_.say(line); }

 private:
  SdlWindow& window_;
  const Display& display_;
  SoundSystem& sound_;
  Rushables rushables_;
  FramePacer pacer_;
  Reporter& reporter_;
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

  // lasting: shown over the farewell whenever no other notice is.
  void run(WindowPlayHost& host, PlayControl& control, const std::string& lasting) {
    host.listen(*this);
    while (!over_ && !interruptRequested()) {
      const std::string notice = control.noticeText();
      host.present(notice.empty() ? lasting : notice);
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

// The window, or nullptr when there is no display (the line is said).
std::unique_ptr<SdlWindow> openWindow(const Options& options, const FileSettings& settings,
                                      Reporter& reporter) {
  std::string problem;
  std::string windowWarning;
  std::unique_ptr<SdlWindow> window = SdlWindow::open(
      {options.scale, options.fullscreen, options.filter == ScaleFilter::sharp, settings.bindings},
      &problem, &windowWarning);
  if (!window) {
    reporter.say("no display available (" + problem +
                 "); use --headless to run without a window");
  } else if (!windowWarning.empty()) {
    reporter.say(windowWarning);
  }
  return window;
}

// The game just ended at its farewell, offered to the best runs: the notice when it entered.
std::string offerToBestRuns(BestRunsPort& best, const GameRun& game, Reporter& reporter) {
  const GameState& state = game.game.state;
  return best.keep(game.host.recordedDemo(), state.score, state.level, reporter);
}

}  // namespace

int runInWindow(const Options& options, const FileSettings& settings, BestRunsPort* best,
                std::optional<WindowRun>& run, Reporter& reporter) {
  std::unique_ptr<SdlWindow> window = openWindow(options, settings, reporter);
  if (!window) return exitFailure;
  RealClock clock;
  std::optional<WavOutput> wav;
  if (options.audioOutPath) wav.emplace(*options.audioOutPath, reporter);
  // The capture outlives the device, whose thread writes into it until the device closes.
  WindowAudioCapture audio;
  std::unique_ptr<SoundSystem> sound = makeDeviceSound(
      clock, options.mute, [&reporter](const std::string& line) { reporter.say(line); });
  if (wav) audio.attach(*sound);
  RushableClock gameClock(clock);
  RushableSound speaker(sound->speaker(), [&sound] { sound->stopAll(); });
  RunSettings runs = runSettings(options);
  // A game played here may enter the best runs, as the demo that proves it.
  BestRunsPort* keeper = !options.replay && settings.keepBestRuns.value_or(true) ? best : nullptr;
  // The video is rendered again from the demo, and the best runs keep it.
  runs.keepsDemo = options.videoOutPath.has_value() || keeper != nullptr;
  GameRun game(std::move(runs), gameClock, speaker, reporter);
  if (wav) game.addOutput(*wav);
  RunHost& runHost = game.host;
  WindowPlayHost host(*window, game.display, *sound, {gameClock, speaker}, options.fps, reporter);
  PlayControl control(playSetup(options, settings), host);
  WindowEvents events(runHost, control, game.display, options.screenshotScale,
                      options.replay.has_value());
  host.listen(events);
  host.onPresented([&runHost] { runHost.frameShown(); });
  clock.setIdleHook(IdlePresenter(host, control));
  runHost.setBetweenFrames([&] {
    sound->catchUp();  // notices a lost audio device
    control.betweenFrames(runHost.framesRun(), runHost.playOver());
  });
  const RunEnd end = game.play(*sound);
  std::string bestNotice;
  if (end.farewellShown && keeper != nullptr) {
    bestNotice = offerToBestRuns(*keeper, game, reporter);
    if (!bestNotice.empty()) control.notify(bestNotice);
  }
  // Scripts (a replay, a frame limit) never wait on a player.
  if (end.farewellShown && !options.replay && !options.frameLimit) {
    FarewellHold(events).run(host, control, bestNotice);
  }
  clock.setIdleHook({});
  sound->stopAll();
  if (wav) audio.render(clock.monotonicSeconds(), wav->wav);
  if (audio.overflowed()) reporter.say("the sound file stops early: the run was too long");
  run = WindowRun{runHost.recordedDemo(), runHost.framesRun()};
  const int status = game.finish(end);
  // The result stays in the terminal once the window is gone (unless a record has the stream);
  // after the outputs, so a reader that has gone loses nothing else.
  if (end.farewellShown && !recordHasStandardOutput(options)) {
    std::cout << runHost.farewellResult() << std::endl;
  }
  return status;
}

}  // namespace vex
