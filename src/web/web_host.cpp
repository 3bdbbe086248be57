// The browser's program: one run of the game per start, in real time with the page's keys,
// canvas and audio, or (fps=0) on virtual time as fast as the page allows, as --headless runs
// it, so a replay's trace is the native one byte for byte. The game's blocking loop is kept:
// Asyncify lets each wait yield to the browser where the window host would sleep.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/scancode_map.h"
#include "picture/palette.h"
#include "picture/window_geometry.h"
#include "frontend/frame_schedule.h"
#include "frontend/demo.h"
#include "frontend/harness.h"
#include "frontend/replay_timing.h"
#include "frontend/whole_file.h"
#include "loop/run_game.h"
#include "output/page_files.h"
#include "platform/clock/clock_reading.h"
#include "platform/clock/virtual_clock.h"
#include "platform/error.h"
#include "platform/printable_text.h"
#include "platform/random/random.h"
#include "web/page_bridge.h"
#include "web/web_sound.h"

namespace vex {
namespace {

constexpr const char* tracePath = "/vexshard-trace.jsonl";
constexpr double virtualFrameSeconds = 1.0 / 60;  // as --headless at its default rate
// Between two yields to the browser, so the page answers while frames run back to back.
constexpr double longestBusySeconds = 0.016;

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A yield to the browser with nothing to wait for: a message to a port of the page's own, which
// comes back at once, where a timer of 0 ms waits at least 4 ms once timers nest.
// clang-format off
EM_ASYNC_JS(void, yieldToPage, (), {
  await new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
});
// clang-format on

void yieldFor(double seconds) {
  if (seconds > 0) {
    emscripten_sleep(static_cast<unsigned>(seconds * 1000.0));
  } else {
    yieldToPage();
  }
}

// What the page sent since the run last looked; taken at the points where the window host
// pumps its events.
struct PageInput {
  std::vector<std::uint8_t> keyBytes;
  bool muteToggled = false;
  bool proceed = false;
};
PageInput pageInput;
// The running program's screen and harness, for the page's vexScreenText() and vexFramesRun().
const Display* runningDisplay = nullptr;
const Harness* runningHarness = nullptr;

// The real clock, whose waits yield to the browser instead of sleeping the thread.
class WebClock : public RealClock {
 public:
  void idle() override {
    yieldFor(0.001);
    if (hook_) hook_();
  }
  void setHook(std::function<void()> hook) { hook_ = std::move(hook); }

 private:
  std::function<void()> hook_;
};

// The visible page as RGBA, at 4:3 with the window's sharp scaling, shown at most once per
// display refresh and never while the page is hidden.
class Screen {
 public:
  explicit Screen(const Display& display) : display_(display) { runningDisplay = &display; }
  ~Screen() { runningDisplay = nullptr; }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void show() {
    lastShown_ = wallSeconds();
    const Size pageSize{display_.width(), display_.height()};
    const auto colours = paletteOf<16>(display_, opaqueAbgr);
    const std::span<const std::uint8_t> pixels = display_.visiblePixels();
    rgba_.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) rgba_[i] = colours[pixels[i] & 15u];
    const Size output = page::outputSize();
    const PixelRect target = fourByThree(output.w, output.h);
    const Size factors = sharpFactors(pageSize, {target.w, target.h});
    page::present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), pageSize,
                  {pageSize.w * factors.w, pageSize.h * factors.h}, target);
  }

  void showIfDue() {
    if (!page::hidden() && wallSeconds() - lastShown_ >= 1.0 / 60) show();
  }

 private:
  const Display& display_;
  std::vector<std::uint32_t> rgba_;
  double lastShown_ = -1.0;
};

struct RunResult {
  std::string demo;
};

std::optional<double> replaySeed(const Options& options) {
  if (!options.replay) return std::nullopt;
  return options.replay->clock;
}

// One run's game, services and harness, on the given clock and speaker.
struct Run {
  Run(const Options& options, ClockService& clock, std::unique_ptr<SoundSystem> speaker)
      : sound(std::move(speaker)),
        cues(sound->speaker()),
        random(baseRandom, replaySeed(options)),
        harness({options, display, clock, keyboard, cues, random}),
        game{GameState{}, Platform{display, cues, clock, random, keyboard, harness}},
        screen(display) {
    sound->setMuted(options.mute);
    harness.attach(game.state);
    runningHarness = &harness;
  }
  ~Run() { runningHarness = nullptr; }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Hands the page's keys to the harness and applies its mute button.
  void takePageInput() {
    if (!pageInput.keyBytes.empty()) {
      harness.keyBytes(pageInput.keyBytes);
      pageInput.keyBytes.clear();
    }
    if (pageInput.muteToggled) {
      pageInput.muteToggled = false;
      sound->setMuted(!sound->muted());
      page::muteChanged(sound->muted());
    }
  }

  // The game to its end; then the farewell stays until a key or a click, as the window keeps
  // it, while the end tune plays on.
  RunResult play(bool holdsFarewell) {
    try {
      runGame(game);
      harness.programEnds();
    } catch (...) {
      sound->stopAll();
      harness.writeOutputs(nullptr);  // the trace up to the stop
      throw;
    }
    harness.writeOutputs(nullptr);
    sound->catchUp();
    if (holdsFarewell) holdFarewell();
    sound->stopAll();
    screen.show();
    return {formatDemo(harness.recordedDemo())};
  }

  void holdFarewell() {
    pageInput.proceed = false;
    page::farewellHeld();
    screen.show();
    while (!pageInput.proceed) {
      takePageInput();
      sound->catchUp();
      yieldFor(1.0 / 60);
      screen.showIfDue();
    }
  }

  Display display;
  EmulatedKeyboard keyboard;
  Random baseRandom;
  std::unique_ptr<SoundSystem> sound;
  CueRecordingSound cues;
  SeedingRandom random;
  Harness harness;
  Game game;
  Screen screen;
};

// performance.now(), the clock of the page's key events, in microseconds.
std::int64_t pageMicroseconds() {
  constexpr double perMs = 1000.0;
  return static_cast<std::int64_t>(emscripten_get_now() * perMs);
}

RunResult runLive(const Options& options, bool holdsFarewell) {
  WebClock clock;
  Run run(options, clock, makeWebSound(clock));
  run.harness.keepTiming(pageMicroseconds,
                         [](const FrameTiming& timing) { page::frameTiming(timing); });
  clock.setHook([&] {
    run.takePageInput();
    run.screen.showIfDue();
  });
  FrameSchedule schedule(1.0 / options.fps);
  double lastYield = wallSeconds();
  run.harness.setBetweenFrames([&] {
    run.takePageInput();
    run.sound->catchUp();
    const double wait = schedule.waitAfterFrame(clock.monotonicSeconds());
    if (wait > 0 && !page::hidden()) {
      run.screen.show();
      run.harness.frameShown();
    }
    if (wait <= 0 && wallSeconds() - lastYield < longestBusySeconds) {
      return;  // behind: the next frame runs at once
    }
    yieldFor(wait);
    lastYield = wallSeconds();
    run.takePageInput();  // keys pressed during the wait: the next frame reads them
  });
  const RunResult result = run.play(holdsFarewell);
  clock.setHook({});
  return result;
}

double localClockReading() {
  RealClock clock;
  return static_cast<double>(clock.clockSeconds());
}

RunResult runVirtual(const Options& options, bool holdsFarewell) {
  VirtualClock clock(options.replay ? demoStartClock(*options.replay) : localClockReading());
  Run run(options, clock, makeVirtualSound(clock, nullptr));
  double lastYield = wallSeconds();
  run.harness.setBetweenFrames([&] {
    clock.advance(virtualFrameSeconds);
    run.sound->catchUp();
    run.takePageInput();
    if (wallSeconds() - lastYield < longestBusySeconds) return;
    if (!page::hidden()) run.screen.show();
    yieldFor(0);
    lastYield = wallSeconds();
  });
  return run.play(holdsFarewell);
}

struct RunRequest {
  std::optional<std::string_view> demoBytes;  // none: play with the page's keys
  std::string demoName;
  int frameLimit;  // below 0: none
  int fps;               // 0: virtual time, unpaced
  bool trace;
  bool muted;
  bool holdsFarewell;
};

Options optionsFor(const RunRequest& request) {
  Options options;
  if (request.demoBytes) options.replay = parseDemoBytes(*request.demoBytes, request.demoName);
  if (request.frameLimit >= 0) options.frameLimit = request.frameLimit;
  options.fps = request.fps;
  if (request.trace) options.tracePath = tracePath;
  options.keepsDemo = true;  // for the page's download
  options.mute = request.muted;
  return options;
}

int run(const RunRequest& request) {
  pageInput = {};
  std::string message;
  std::string demo;
  int status = exitSuccess;
  bool traced = false;  // a stop before the run began leaves no trace, as natively
  try {
    const Options options = optionsFor(request);
    traced = request.trace;
    const RunResult result = options.fps > 0 ? runLive(options, request.holdsFarewell)
                                             : runVirtual(options, request.holdsFarewell);
    demo = result.demo;
  } catch (const IllegalFunctionCall& error) {
    message = error.report();
    status = exitFailure;
  } catch (const DemoError& error) {
    message = error.what();
    status = exitUsage;
  } catch (const std::exception& error) {
    message = error.what();
    status = exitFailure;
  }
  page::runEnded(status, message, demo, traced ? tracePath : "");
  return status;
}

}  // namespace
}  // namespace vex

extern "C" {

// One program start. Resolves (through Asyncify) when the program ends. The demo is demoSize
// bytes (below 0: none, play with the page's keys), named demoName in its messages.
EMSCRIPTEN_KEEPALIVE int vexRun(const char* demoBytes, int demoSize, const char* demoName,
                                int frameLimit, int fps, int trace, int muted, int holdsFarewell) {
  std::optional<std::string_view> demo;
  if (demoSize >= 0) demo = std::string_view(demoBytes, static_cast<std::size_t>(demoSize));
  return vex::run({demo, vex::printableText(demoName), frameLimit, fps, trace != 0, muted != 0,
                   holdsFarewell != 0});
}

// The native reader's verdict on a demo's bytes: empty when it would replay, else its one-line
// message.
EMSCRIPTEN_KEEPALIVE const char* vexDemoVerdict(const char* demoBytes, int demoSize,
                                                const char* demoName) {
  static std::string verdict;
  verdict.clear();
  try {
    vex::parseDemoBytes(std::string_view(demoBytes, static_cast<std::size_t>(demoSize)),
                        vex::printableText(demoName));
  } catch (const vex::DemoError& error) {
    verdict = error.what();
  }
  return verdict.c_str();
}

// The most bytes a demo may hold; the page hands over at most one more, so a larger file gets
// the native message without being copied whole.
EMSCRIPTEN_KEEPALIVE double vexDemoByteLimit() { return static_cast<double>(vex::maxInputFileBytes); }

// A key went down or up; webCode is its KeyboardEvent.code.
EMSCRIPTEN_KEEPALIVE void vexKey(const char* webCode, int pressed) {
  const vex::Set1Bytes bytes = vex::set1Bytes(vex::findSet1KeyByWebCode(webCode), pressed != 0);
  for (int i = 0; i < bytes.count; ++i)
    vex::pageInput.keyBytes.push_back(bytes.bytes[static_cast<std::size_t>(i)]);
}

EMSCRIPTEN_KEEPALIVE void vexToggleMute() { vex::pageInput.muteToggled = true; }

// A key or a click while the farewell is held.
EMSCRIPTEN_KEEPALIVE void vexProceed() { vex::pageInput.proceed = true; }

// The characters of the visible page's text cells, as --text-dump writes them; empty between
// runs.
EMSCRIPTEN_KEEPALIVE const char* vexScreenText() {
  static std::string text;
  text = vex::runningDisplay == nullptr
             ? ""
             : vex::textDump(*vex::runningDisplay, vex::runningDisplay->visiblePage());
  return text.c_str();
}

// The frames of play run so far (0 between runs).
EMSCRIPTEN_KEEPALIVE int vexFramesRun() {
  return vex::runningHarness == nullptr ? 0 : vex::runningHarness->framesRun();
}

// Seconds per frame of a demo's replay on virtual time, as the native benchmark times it.
EMSCRIPTEN_KEEPALIVE double vexFrameSeconds(const char* demoText, int frames) {
  const vex::ReplayTiming timing = vex::timeReplay(vex::parseDemo(demoText, "demo"), frames);
  return timing.frames > 0 ? timing.seconds / timing.frames : 0.0;
}
}
