#include "frontend/program/program.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "driver/loop/run_game.h"
#include "frontend/frame_pacer.h"
#include "frontend/harness.h"
#include "frontend/window_audio_capture.h"
#include "output/screenshot.h"
#include "output/wav_writer.h"
#include "platform/clock/real_clock.h"
#include "platform/clock/virtual_clock.h"
#include "platform/error.h"
#include "platform/random/random.h"
#include "platform/sound/sound_system.h"
#include "sdl/audio_device.h"
#include "sdl/sdl_window.h"

namespace vex {
namespace {

// The services one run needs whichever way it is shown.
struct RunParts {
  Display display;
  EmulatedKeyboard keyboard;
  Random random;
};

void writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error(path + ": cannot be written");
}

void writeRunOutputs(const Options& options, const Harness& harness,
                     const std::vector<std::int16_t>& samples) {
  for (const std::string& line : harness.missedCaptures())
    std::cerr << "vexshard: " << line << "\n";
  if (options.recordPath) writeTextFile(*options.recordPath, formatDemo(harness.recordedDemo()));
  if (options.audioOutPath) writeWav(*options.audioOutPath, samples, speakerSampleRateHz);
}

// Runs the game to its end, or until the player asks to stop; sound stops on any way out.
void playGame(Game& game, Harness& harness, SoundSystem& sound) {
  try {
    runGame(game);
    harness.programEnds();
  } catch (const EndRequested&) {
    sound.stopAll();
    return;
  } catch (...) {
    sound.stopAll();
    throw;
  }
}

std::optional<double> replaySeed(const Options& options) {
  if (!options.replay) return std::nullopt;
  return options.replay->clock;
}

int runHeadless(const Options& options) {
  RunParts parts;
  VirtualClock clock(options.replay ? options.replay->clock : options.clock);
  std::vector<std::int16_t> samples;
  std::unique_ptr<SoundSystem> sound =
      makeVirtualSound(clock, options.audioOutPath ? &samples : nullptr);
  sound->setMuted(options.mute);
  CueRecordingSound cues(sound->speaker());
  SeedingRandom random(parts.random, replaySeed(options));
  Harness harness(options, parts.display, clock, parts.keyboard, cues, random);
  Game game{GameState{}, Platform{parts.display, cues, clock, random, parts.keyboard, harness}};
  harness.attach(game.state);
  const double frameSeconds = options.fps > 0 ? 1.0 / options.fps : 0.0;
  harness.setBetweenFrames([&] {
    clock.advance(frameSeconds);
    sound->catchUp();
  });
  playGame(game, harness, *sound);
  sound->catchUp();
  sound->stopAll();
  writeRunOutputs(options, harness, samples);
  return exitSuccess;
}

std::string screenshotName() {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string name = std::string("vexshard-") + stamp + ".png";
  for (int n = 2; std::filesystem::exists(name); ++n) {
    name = std::string("vexshard-") + stamp + "-" + std::to_string(n) + ".png";
  }
  return name;
}

// The window's events, as the running game hears them.
class WindowEvents : public WindowListener {
 public:
  WindowEvents(Harness& harness, SoundSystem& sound, const Display& display)
      : harness_(harness), sound_(sound), display_(display) {}

  void keyBytes(std::span<const std::uint8_t> bytes) override { harness_.keyBytes(bytes); }
  void closeRequested() override { throw EndRequested{}; }
  void muteToggled() override {
    sound_.setMuted(!sound_.muted());
    std::cerr << "vexshard: sound " << (sound_.muted() ? "muted" : "on") << "\n";
  }
  void screenshotRequested() override {
    const std::string name = screenshotName();
    try {
      writePng(name, display_, display_.visiblePage());
      std::cerr << "vexshard: screenshot saved as " << std::filesystem::absolute(name).string()
                << "\n";
    } catch (const std::exception& error) {
      std::cerr << "vexshard: " << error.what() << "\n";
    }
  }

 private:
  Harness& harness_;
  SoundSystem& sound_;
  const Display& display_;
};

// Keeps the window alive during the game's waits without drawing far more often than shown.
class IdlePresenter {
 public:
  IdlePresenter(SdlWindow& window, WindowEvents& events, const Display& display)
      : window_(window), events_(events), display_(display) {}

  void operator()() {
    window_.pumpEvents(events_);
    if (interruptRequested()) throw EndRequested{};
    const auto now = FramePacer::Clock::now();
    if (now - lastPresent_ < presentInterval) return;
    lastPresent_ = now;
    window_.present(display_);
  }

 private:
  static constexpr std::chrono::milliseconds presentInterval{8};
  SdlWindow& window_;
  WindowEvents& events_;
  const Display& display_;
  FramePacer::Clock::time_point lastPresent_{};
};

int runInWindow(const Options& options) {
  std::string problem;
  std::unique_ptr<SdlWindow> window = SdlWindow::open(
      {options.scale, options.fullscreen, options.filter == ScaleFilter::sharp}, &problem);
  if (!window) {
    std::cerr << "vexshard: no display available (" << problem
              << "); use --headless to run without a window\n";
    return exitFailure;
  }
  RunParts parts;
  RealClock clock;
  std::string warning;
  std::unique_ptr<SoundSystem> sound = makeDeviceSound(clock, options.mute, &warning);
  if (!warning.empty()) std::cerr << "vexshard: " << warning << "\n";
  WindowAudioCapture audio;
  if (options.audioOutPath) audio.attach(*sound);
  CueRecordingSound cues(sound->speaker());
  SeedingRandom random(parts.random, replaySeed(options));
  Harness harness(options, parts.display, clock, parts.keyboard, cues, random);
  Game game{GameState{}, Platform{parts.display, cues, clock, random, parts.keyboard, harness}};
  harness.attach(game.state);
  WindowEvents events(harness, *sound, parts.display);
  clock.setIdleHook(IdlePresenter(*window, events, parts.display));
  FramePacer pacer(options.fps);
  harness.setBetweenFrames([&] {
    window->present(parts.display);
    window->pumpEvents(events);
    FramePacer::waitUntil(pacer.nextStart(FramePacer::Clock::now()));
  });
  playGame(game, harness, *sound);
  clock.setIdleHook({});
  sound->stopAll();
  writeRunOutputs(options, harness, audio.render(clock.monotonicSeconds()));
  if (audio.overflowed())
    std::cerr << "vexshard: the sound file stops early: the run was too long\n";
  return exitSuccess;
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::cout << parsed.output;
    if (!parsed.error.empty()) std::cerr << parsed.error << "\n";
    return parsed.exitCode;
  }
  installInterruptHandler();
  try {
    return parsed.options->headless ? runHeadless(*parsed.options) : runInWindow(*parsed.options);
  } catch (const IllegalFunctionCall& error) {
    std::cerr << "vexshard: " << error.report() << "\n";
    return exitFailure;
  } catch (const std::exception& error) {
    std::cerr << "vexshard: " << error.what() << "\n";
    return exitFailure;
  }
}

}  // namespace vex
