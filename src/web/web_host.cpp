// The browser's program: one run of the game per start, in real time with the page's keys,
// canvas and audio, or (fps=0) on virtual time as fast as the page allows, as --headless runs
// it, so a replay's trace is the native one byte for byte. The game's blocking loop is kept:
// Asyncify lets each wait yield to the browser where the window host would sleep.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/notice_image.h"
#include "picture/palette.h"
#include "picture/window_geometry.h"
#include "frontend/frame_schedule.h"
#include "frontend/demo.h"
#include "frontend/game_run.h"
#include "frontend/replay_timing.h"
#include "frontend/whole_file.h"
#include "input/port_listener.h"
#include "input/scancode_map.h"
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
constexpr int framesPerClockCheck = 8;  // on virtual time, tens of microseconds
// Unpaced frames fly past far faster than they could be watched, and each picture costs the page
// a scaled redraw: a few a second show the run going.
constexpr double virtualShowSeconds = 0.1;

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
  bool paused = false;  // play holds between frames until the page or the pause key lets go
};
PageInput pageInput;
constexpr int volumeStep = 10;  // as the window's

void setPaused(bool paused) {
  if (paused == pageInput.paused) return;
  pageInput.paused = paused;
  page::pausedChanged(paused);
}
// The page's keys go through the bindings, as the window's do, so the game hears only bound
// keys; the page's own actions are bound there too, for the page to take up.
class PageKeys : public PortListener {
 public:
  void gameKeyBytes(std::span<const std::uint8_t> bytes) override {
    pageInput.keyBytes.insert(pageInput.keyBytes.end(), bytes.begin(), bytes.end());
  }
  // The port's actions are the page's to take up, as the window's play control takes them.
  void portAction(Action action, bool pressed) override {
    if (!pressed) return;
    if (action == Action::pause) setPaused(!pageInput.paused);
    if (action == Action::mute) pageInput.muteToggled = true;
    // The listener's volume is the page's audio path's, kept by the page.
    if (action == Action::volumeDown) page::changeVolume(-volumeStep);
    if (action == Action::volumeUp) page::changeVolume(volumeStep);
  }

  void key(std::string_view webCode, bool pressed, KeyModifiers modifiers) {
    const Set1Key* key = findSet1KeyByWebCode(webCode);
    if (key == nullptr) return;
    if (pressed) {
      router_.keyDown(key->hidUsage, modifiers, *this);
    } else {
      router_.keyUp(key->hidUsage, *this);
    }
  }

 private:
  InputRouter router_{defaultBindings()};
};
PageKeys pageKeys;
// The running program's screen and host, for the page's vexScreenText() and vexFramesRun().
const Display* runningDisplay = nullptr;
const RunHost* runningHost = nullptr;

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
    if (pageInput.paused) drawNotice(pageSize, "PAUSED");
    const Size output = page::outputSize();
    const PixelRect target = fourByThree(output.w, output.h);
    const Size factors = sharpFactors(pageSize, {target.w, target.h});
    page::present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), pageSize,
                  {pageSize.w * factors.w, pageSize.h * factors.h}, target);
  }

  void showIfDue(double interval = 1.0 / 60) {
    if (!page::hidden() && wallSeconds() - lastShown_ >= interval) show();
  }

 private:
  // At the page's lower left in its own pixels, as the window draws it over its picture.
  void drawNotice(Size pageSize, std::string_view text) {
    constexpr int border = 2;
    const NoticeImage image = noticeImage(fitNotice(text, (pageSize.w - 2 * border) / 8));
    const int top = pageSize.h - image.height - border;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width && border + x < pageSize.w; ++x) {
        if (top + y < 0) continue;
        const std::uint32_t argb = image.pixels[static_cast<std::size_t>(y * image.width + x)];
        std::uint32_t& pixel = rgba_[static_cast<std::size_t>((top + y) * pageSize.w + border + x)];
        pixel = blendAbgr(pixel, argb);
      }
    }
  }

  // An ARGB notice pixel over an opaque ABGR one.
  static std::uint32_t blendAbgr(std::uint32_t under, std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    const auto mix = [alpha](std::uint32_t below, std::uint32_t above) {
      return (above * alpha + below * (255 - alpha)) / 255;
    };
    const std::uint32_t r = mix(under & 0xFF, argb >> 16 & 0xFF);
    const std::uint32_t g = mix(under >> 8 & 0xFF, argb >> 8 & 0xFF);
    const std::uint32_t b = mix(under >> 16 & 0xFF, argb & 0xFF);
    return 0xFF000000u | b << 16 | g << 8 | r;
  }

  const Display& display_;
  std::vector<std::uint32_t> rgba_;
  double lastShown_ = -1.0;
};

struct RunResult {
  int status = exitSuccess;
  std::string demo;
};

// Problems on the console as natively on standard error; the game's stop is the page's message.
class PageReporter : public ErrorStreamReporter {
 public:
  void stopped(const IllegalFunctionCall& stop) override { message = stop.report(); }
  std::string message;
};

// The run as the page sees it: the game on the given clock and speaker, with the page's screen.
struct Run {
  Run(RunSettings settings, ClockService& clock, std::unique_ptr<SoundSystem> speaker,
      bool muted, Reporter& reporter)
      : sound(std::move(speaker)),
        game(std::move(settings), clock, sound->speaker(), reporter),
        runHost(game.host),
        screen(game.display) {
    sound->setMuted(muted);
    runningHost = &runHost;
  }
  ~Run() { runningHost = nullptr; }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Hands the page's keys to the host and applies its mute button.
  void takePageInput() {
    if (!pageInput.keyBytes.empty()) {
      runHost.keyBytes(pageInput.keyBytes);
      pageInput.keyBytes.clear();
    }
    if (pageInput.muteToggled) {
      pageInput.muteToggled = false;
      sound->setMuted(!sound->muted());
      page::muteChanged(sound->muted());
    }
  }

  // The game to its end and its outputs; then the farewell stays until a key or a click, as the
  // window keeps it, while the end tune plays on.
  RunResult play(bool holdsFarewell) {
    const RunEnd end = game.play(*sound);
    const int status = game.finish(end);  // the trace up to the stop
    if (end.stop) return {status, {}};
    sound->catchUp();
    if (holdsFarewell) holdFarewell();
    sound->stopAll();
    screen.show();
    return {status, formatDemo(runHost.recordedDemo())};
  }

  // Between frames while paused: no frame runs and the speaker holds, the picture (with its
  // notice) is kept shown and the page's keys are taken, so the pause key lets go.
  bool holdWhilePaused() {
    if (!pageInput.paused) return false;
    sound->catchUp();
    sound->setHeld(true);
    screen.show();
    while (pageInput.paused) {
      yieldFor(1.0 / 60);
      takePageInput();
      screen.showIfDue();
    }
    sound->setHeld(false);
    screen.show();
    return true;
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

  std::unique_ptr<SoundSystem> sound;
  GameRun game;
  RunHost& runHost;
  Screen screen;
};

RunSettings settingsFor(const Options& options) {
  RunSettings settings = runSettings(options);
  settings.keepsDemo = true;  // for the page's download
  return settings;
}

// performance.now(), the clock of the page's key events, in microseconds.
std::int64_t pageMicroseconds() {
  constexpr double perMs = 1000.0;
  return static_cast<std::int64_t>(emscripten_get_now() * perMs);
}

RunResult runLive(const Options& options, bool holdsFarewell, PageReporter& reporter) {
  WebClock clock;
  Run run(settingsFor(options), clock, makeWebSound(clock), options.mute, reporter);
  run.runHost.keepTiming(pageMicroseconds,
                         [](const FrameTiming& timing) { page::frameTiming(timing); });
  clock.setHook([&] {
    run.takePageInput();
    run.screen.showIfDue();
  });
  FrameSchedule schedule(1.0 / options.fps);
  double lastYield = wallSeconds();
  run.runHost.setBetweenFrames([&] {
    run.takePageInput();
    run.sound->catchUp();
    // Frames missed while paused or hidden are not run back to back: the grid starts afresh.
    if (run.holdWhilePaused() || page::hidden()) schedule.restart();
    const double wait = schedule.waitAfterFrame(clock.monotonicSeconds());
    if (wait > 0 && !page::hidden()) {
      run.screen.show();
      run.runHost.frameShown();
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

RunResult runVirtual(const Options& options, bool holdsFarewell, PageReporter& reporter) {
  VirtualClock clock(options.replay ? demoStartClock(*options.replay) : localClockReading());
  Run run(settingsFor(options), clock, makeVirtualSound(clock, nullptr), options.mute, reporter);
  double lastYield = wallSeconds();
  int framesUnchecked = 0;
  run.runHost.setBetweenFrames([&] {
    clock.advance(virtualFrameSeconds);
    run.sound->catchUp();
    run.takePageInput();
    run.holdWhilePaused();
    // The page's clock is a call out of the module: looked at every few frames, not each one.
    if (++framesUnchecked < framesPerClockCheck) return;
    framesUnchecked = 0;
    if (wallSeconds() - lastYield < longestBusySeconds) return;
    run.screen.showIfDue(virtualShowSeconds);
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
    if (traced) page::openTraceSink(tracePath);
    PageReporter reporter;
    const RunResult result = options.fps > 0 ? runLive(options, request.holdsFarewell, reporter)
                                             : runVirtual(options, request.holdsFarewell, reporter);
    demo = result.demo;
    status = result.status;
    message = reporter.message;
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

// A key went down or up; webCode is its KeyboardEvent.code, modifiers Ctrl 1, Alt 2, Shift 4.
EMSCRIPTEN_KEEPALIVE void vexKey(const char* webCode, int pressed, int modifiers) {
  vex::pageKeys.key(webCode, pressed != 0,
                    {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0});
}

// The page pauses (its button, a hidden page) or resumes play.
EMSCRIPTEN_KEEPALIVE void vexSetPaused(int paused) { vex::setPaused(paused != 0); }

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
  return vex::runningHost == nullptr ? 0 : vex::runningHost->framesRun();
}

// Seconds per frame of a demo's replay on virtual time, as the native benchmark times it.
EMSCRIPTEN_KEEPALIVE double vexFrameSeconds(const char* demoText, int frames) {
  const vex::ReplayTiming timing = vex::timeReplay(vex::parseDemo(demoText, "demo"), frames);
  return timing.frames > 0 ? timing.seconds / timing.frames : 0.0;
}
}
