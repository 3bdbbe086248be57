// The browser's program: one run of the game per start, in real time with the page's keys,
// canvas and audio, or (fps=0) on virtual time as fast as the page allows, as --headless runs
// it, so a replay's trace is the native one byte for byte. The game's blocking loop is kept:
// Asyncify lets each wait yield to the browser where the window host would sleep.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/notice_image.h"
#include "picture/palette.h"
#include "picture/window_geometry.h"
#include "frontend/frame_schedule.h"
#include "best/ranking.h"
#include "best/run_proof.h"
#include "frontend/demo.h"
#include "frontend/game_run.h"
#include "frontend/replay_timing.h"
#include "frontend/play/play_commands.h"
#include "frontend/play/play_control.h"
#include "frontend/play/rushable_services.h"
#include "frontend/whole_file.h"
#include "input/binding_names.h"
#include "input/port_listener.h"
#include "input/scancode_map.h"
#include "input/standard_gamepad.h"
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

// performance.now(), which steady_clock reads too, but called directly: each steady_clock read
// goes out of the module and back, for the exception it could throw.
double wallSeconds() {
  constexpr double msPerSecond = 1000.0;
  return emscripten_get_now() / msPerSecond;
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

// What the page sent since the run last looked; taken where the window host pumps its events.
struct PageInput {
  std::vector<std::vector<std::uint8_t>> gameKeys;  // one key event's bytes each
  std::vector<std::pair<Action, bool>> commands;    // the play control's, as in the window
  std::optional<bool> paused;  // the page's button or a hidden page: pause or resume
  bool proceed = false;
  std::string bestNotice;  // the page kept the run: "A best run: #2 of 10", shown over the farewell
};
PageInput pageInput;

// The page's keys go through the bindings, as the window's do, so the game hears only bound
// keys; the page's own actions are bound there too, for the page to take up.
class PageKeys : public PortListener {
 public:
  void gameKeyBytes(std::span<const std::uint8_t> bytes) override {
    pageInput.gameKeys.emplace_back(bytes.begin(), bytes.end());
  }
  // The actions go to the play control, as in the window.
  void portAction(Action action, bool pressed) override {
    pageInput.commands.emplace_back(action, pressed);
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

  // The page's settings panel sets the bindings by name, as the settings file would; the
  // router starts afresh with them, after letting go of what the old one held.
  std::string bindingsJson() const { return vex::bindingsJson(bindings_); }
  std::string rebind(std::string_view table, std::string_view action, std::string_view names) {
    std::string problem = vex::rebind(bindings_, table, action, names);
    if (problem.empty()) restartRouter();
    return problem;
  }
  void resetBindings() {
    bindings_ = defaultBindings();
    restartRouter();
  }
  // Once a frame of play, before the frame reads its keys.
  void readPads(const std::vector<StandardPad>& pads) { pads_.read(pads, router_, *this); }

 private:
  void restartRouter() {
    router_.releaseAll(*this);
    router_ = InputRouter(bindings_);
  }

  InputBindings bindings_ = defaultBindings();
  InputRouter router_{bindings_};
  StandardPads pads_;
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

  // With the notice over the picture (empty: none), as the window draws it.
  void show(const std::string& notice) {
    lastShown_ = wallSeconds();
    const Size pageSize{display_.width(), display_.height()};
    const auto colours = paletteOf<16>(display_, opaqueAbgr);
    const std::span<const std::uint8_t> pixels = display_.visiblePixels();
    rgba_.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) rgba_[i] = colours[pixels[i] & 15u];
    if (!notice.empty()) drawNotice(pageSize, notice);
    const Size output = page::outputSize();
    const PixelRect target = fourByThree(output.w, output.h);
    const Size factors = sharpFactors(pageSize, {target.w, target.h});
    page::present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), pageSize,
                  {pageSize.w * factors.w, pageSize.h * factors.h}, target);
  }

  void showIfDue(const std::string& notice, double interval = 1.0 / 60) {
    if (!page::hidden() && wallSeconds() - lastShown_ >= interval) show(notice);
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
  Run(RunSettings settings, ClockService& clock, SoundSystem& sound, SoundService& speaker,
      Reporter& reporter)
      : sound(sound),
        game(std::move(settings), clock, speaker, reporter),
        runHost(game.host),
        screen(game.display) {
    runningHost = &runHost;
  }
  ~Run() { runningHost = nullptr; }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  SoundSystem& sound;
  GameRun game;
  RunHost& runHost;
  Screen screen;
};

// The page's run as the play control drives it between frames, as the window's host does: the
// page's keys and commands are taken where the window pumps its events, and the page answers
// at least every longestBusySeconds however fast frames run.
class PageHost : public PlayHost {
 public:
  PageHost(Run& run, bool replaying) : run_(run), replaying_(replaying) {}
  void attach(PlayControl& control) { control_ = &control; }

  void pumpEvents() override {
    takePageInput();
    if (wallSeconds() - lastYield_ >= longestBusySeconds) yieldNow(0);
  }
  void waitAMoment() override {
    yieldNow(1.0 / 60);
    restartLater();
  }
  void setSoundMuted(bool muted) override {
    run_.sound.setMuted(muted);
    page::soundOff(muted);
  }
  void setSoundHeld(bool held) override {
    if (held) run_.sound.catchUp();
    run_.sound.setHeld(held);
  }
  void setVolume(int) override {}  // the listener's volume is the page's audio path's
  void setRushed(bool) override {}
  double nowSeconds() override { return wallSeconds(); }
  void report(const std::string& line) override { page::report(line); }

  void takePageInput() {
    PlayControl& control = *control_;
    for (const auto& bytes : std::exchange(pageInput.gameKeys, {})) {
      sendGameKey(run_.runHost, control, replaying_, bytes);
    }
    for (const auto& [action, pressed] : std::exchange(pageInput.commands, {})) {
      if (action == Action::volumeDown || action == Action::volumeUp) {
        if (pressed) changeVolume(control, action == Action::volumeUp ? 1 : -1);
      } else if (action != Action::mute) {
        applyCommand(control, action, pressed);
      } else if (pressed) {
        control.toggleMute();
      }
    }
    if (pageInput.paused && *pageInput.paused != control.paused()) control.togglePause();
    pageInput.paused.reset();
    tellPage();
  }

  // The game to its end and its outputs; then the farewell stays until a key or a click, as the
  // window keeps it, while the end tune plays on.
  RunResult play(bool holdsFarewell) {
    const RunEnd end = run_.game.play(run_.sound);
    const int status = run_.game.finish(end);  // the trace up to the stop
    if (end.stop) return {status, {}};
    // No key is recorded once play is over: the demo is whole.
    RunResult result{status, formatDemo(run_.runHost.recordedDemo())};
    if (end.farewellShown) {
      const GameState& state = run_.game.game.state;
      page::farewellReached(state.score, state.level, run_.runHost.framesRun(), result.demo);
    }
    run_.sound.catchUp();
    if (holdsFarewell) holdFarewell();
    run_.sound.stopAll();
    run_.screen.show({});
    return result;
  }

 protected:
  void yieldNow(double seconds) {
    yieldFor(seconds);
    lastYield_ = wallSeconds();
  }
  void restartLater() { restartDue_ = true; }
  // True once after a wait while paused (or a rush): the frames' grid starts afresh.
  bool takeRestart() { return std::exchange(restartDue_, false); }

  Run& run_;
  double lastYield_ = wallSeconds();

 private:
  // The listener's volume is the page's audio path's, kept by the page; the notice is the
  // control's, as in the window.
  static void changeVolume(PlayControl& control, int direction) {
    const int volume = page::changeVolume(direction * PlayControl::volumeStep);
    control.notify("volume " + std::to_string(volume));
  }

  // The best runs' notice, once the page has kept the run, lasts over the farewell whenever no
  // other notice shows, as in the window.
  void holdFarewell() {
    pageInput.proceed = false;
    page::farewellHeld();
    std::string lasting;
    run_.screen.show(control_->noticeText());
    while (!pageInput.proceed) {
      takePageInput();
      if (!pageInput.bestNotice.empty()) {
        lasting = std::exchange(pageInput.bestNotice, {});
        control_->notify(lasting);
      }
      run_.sound.catchUp();
      yieldNow(1.0 / 60);
      const std::string notice = control_->noticeText();
      run_.screen.showIfDue(notice.empty() ? lasting : notice);
    }
  }

  // The page's buttons follow the control.
  void tellPage() {
    if (control_->paused() != pausedShown_) page::pausedChanged(pausedShown_ = control_->paused());
    if (control_->muted() != mutedShown_) page::muteChanged(mutedShown_ = control_->muted());
  }

  bool replaying_;
  PlayControl* control_ = nullptr;
  bool restartDue_ = false;
  bool pausedShown_ = false;
  bool mutedShown_ = false;
};

// Real time: each frame is drawn and then waits for its moment on a fixed grid; fast-forward
// and the unseen frames rush the game's clock and speaker, as in the window.
class LiveHost : public PageHost {
 public:
  struct Rushables {
    RushableClock& clock;
    RushableSound& sound;
  };

  LiveHost(Run& run, bool replaying, ClockService& realClock, Rushables rushables, int fps)
      : PageHost(run, replaying),
        realClock_(realClock),
        rushables_(rushables),
        schedule_(1.0 / fps) {}

  // The pads as they are now, before the next frame reads its keys, and while paused: unpaced
  // runs (fps=0) are for replays and checks, which read no pads.
  void pumpEvents() override {
    pageKeys.readPads(page::gamepads());
    PageHost::pumpEvents();
  }
  // Each frame's picture, unless the page is hidden; fast-forwarding runs frames as fast as
  // they are drawn, as in the window.
  void present(const std::string& notice) override {
    if (page::hidden()) return;
    run_.screen.show(notice);
    run_.runHost.frameShown();
  }
  // Frames missed while paused, hidden or rushing are not run back to back.
  void pace() override {
    if (takeRestart() || page::hidden()) schedule_.restart();
    const double wait = schedule_.waitAfterFrame(realClock_.monotonicSeconds());
    // Behind, the next frame runs at once, but the page still answers.
    if (wait > 0 || wallSeconds() - lastYield_ >= longestBusySeconds) yieldNow(wait);
  }
  void setRushed(bool rushed) override {
    rushables_.clock.setRushing(rushed);
    rushables_.sound.setRushing(rushed);
    restartLater();
  }

 private:
  ClockService& realClock_;
  Rushables rushables_;
  FrameSchedule schedule_;
};

// Virtual time, unpaced: the picture at most once a display refresh.
class VirtualHost : public PageHost {
 public:
  using PageHost::PageHost;
  // The page's clock is a call out of the module: looked at every few frames, not each one.
  void present(const std::string& notice) override {
    clockDue_ = ++framesUnchecked_ >= framesPerClockCheck;
    if (!clockDue_) return;
    framesUnchecked_ = 0;
    run_.screen.showIfDue(notice, virtualShowSeconds);
  }
  void pace() override {}
  void pumpEvents() override {
    if (clockDue_) {
      PageHost::pumpEvents();
    } else {
      takePageInput();
    }
  }

 private:
  int framesUnchecked_ = 0;
  bool clockDue_ = false;
};

RunSettings settingsFor(const Options& options) {
  RunSettings settings = runSettings(options);
  settings.keepsDemo = true;  // for the page's download
  return settings;
}

// The frame a replay's play ends after, when it is known before play.
std::optional<int> lastFrame(const Options& options) {
  std::optional<int> last = options.frameLimit;
  if (options.replay && options.replay->endFrame) {
    last = std::min(last.value_or(*options.replay->endFrame), *options.replay->endFrame);
  }
  return last;
}

PlayControl::Setup playSetup(const Options& options) {
  PlayControl::Setup setup;
  setup.replay = options.replay.has_value();
  setup.startFrame = options.startFrame;
  setup.lastFrame = lastFrame(options);
  setup.muted = options.mute;
  return setup;
}

// performance.now(), the clock of the page's key events, in microseconds.
std::int64_t pageMicroseconds() {
  constexpr double perMs = 1000.0;
  return static_cast<std::int64_t>(emscripten_get_now() * perMs);
}

RunResult runLive(const Options& options, bool holdsFarewell, PageReporter& reporter) {
  WebClock clock;
  const std::unique_ptr<SoundSystem> sound = makeWebSound(clock);
  RushableClock gameClock(clock);
  RushableSound speaker(sound->speaker(), [&sound] { sound->stopAll(); });
  Run run(settingsFor(options), gameClock, *sound, speaker, reporter);
  run.runHost.keepTiming(pageMicroseconds,
                         [](const FrameTiming& timing) { page::frameTiming(timing); });
  LiveHost host(run, options.replay.has_value(), clock, {gameClock, speaker}, options.fps);
  PlayControl control(playSetup(options), host);
  host.attach(control);
  // The game's waits keep the page's keys taken and its picture shown, as the window's do.
  clock.setHook([&] {
    host.takePageInput();
    if (control.showing()) run.screen.showIfDue(control.noticeText());
  });
  run.runHost.setBetweenFrames([&] {
    sound->catchUp();
    control.betweenFrames(run.runHost.framesRun(), run.runHost.playOver());
  });
  const RunResult result = host.play(holdsFarewell);
  clock.setHook({});
  return result;
}

double localClockReading() {
  RealClock clock;
  return static_cast<double>(clock.clockSeconds());
}

RunResult runVirtual(const Options& options, bool holdsFarewell, PageReporter& reporter) {
  VirtualClock clock(options.replay ? demoStartClock(*options.replay) : localClockReading());
  const std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, nullptr);
  Run run(settingsFor(options), clock, *sound, sound->speaker(), reporter);
  VirtualHost host(run, options.replay.has_value());
  PlayControl control(playSetup(options), host);
  host.attach(control);
  run.runHost.setBetweenFrames([&] {
    clock.advance(virtualFrameSeconds);
    sound->catchUp();
    control.betweenFrames(run.runHost.framesRun(), run.runHost.playOver());
  });
  return host.play(holdsFarewell);
}

struct RunRequest {
  std::optional<std::string_view> demoBytes;  // none: play with the page's keys
  std::string demoName;
  int frameLimit;  // below 0: none
  int startFrame;  // a replay: shown from this frame on (below 1: from the start)
  int fps;         // 0: virtual time, unpaced
  bool trace;
  bool muted;
  bool holdsFarewell;
};

Options optionsFor(const RunRequest& request) {
  Options options;
  if (request.demoBytes) options.replay = parseDemoBytes(*request.demoBytes, request.demoName);
  if (request.frameLimit >= 0) options.frameLimit = request.frameLimit;
  if (options.replay && request.startFrame >= 1) options.startFrame = request.startFrame;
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
                                int frameLimit, int startFrame, int fps, int trace, int muted,
                                int holdsFarewell) {
  std::optional<std::string_view> demo;
  if (demoSize >= 0) demo = std::string_view(demoBytes, static_cast<std::size_t>(demoSize));
  return vex::run({demo, vex::printableText(demoName), frameLimit, startFrame, fps, trace != 0,
                   muted != 0, holdsFarewell != 0});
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

// A demo's proof, as a kept run needs one: "SCORE LEVEL FRAMES" when its replay, unpaced and
// undrawn, reaches the farewell; else "!" and why not.
EMSCRIPTEN_KEEPALIVE const char* vexProveRun(const char* demoBytes, int demoSize) {
  static std::string proof;
  const vex::Parsed<vex::ProvenRun> run =
      vex::checkRun(std::string_view(demoBytes, static_cast<std::size_t>(demoSize)));
  proof = run ? std::to_string(run->score) + " " + std::to_string(run->level) + " " +
                    std::to_string(run->frames)
              : "!" + run.problem();
  return proof.c_str();
}

// The best runs' order, as the window keeps it: runs one a line, "SCORE LEVEL FRAMES DATE NAME";
// the names of the ten best, in rank order, one a line.
EMSCRIPTEN_KEEPALIVE const char* vexRankRuns(const char* runsText) {
  static std::string order;
  std::vector<vex::BestRun> runs;
  std::istringstream lines(runsText);
  vex::BestRun run;
  while (lines >> run.score >> run.level >> run.frames >> run.date >> run.demoFile) {
    runs.push_back(run);
  }
  vex::rankRuns(runs);
  order.clear();
  for (const vex::BestRun& kept : runs) order += kept.demoFile + "\n";
  return order.c_str();
}

// The most bytes a demo may hold; the page hands over at most one more, so a larger file gets
// the native message without being copied whole.
EMSCRIPTEN_KEEPALIVE double vexDemoByteLimit() { return static_cast<double>(vex::maxInputFileBytes); }

// A key went down or up; webCode is its KeyboardEvent.code, modifiers Ctrl 1, Alt 2, Shift 4.
EMSCRIPTEN_KEEPALIVE void vexKey(const char* webCode, int pressed, int modifiers) {
  vex::pageKeys.key(webCode, pressed != 0,
                    {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0});
}

// The bindings as JSON (see bindingsJson), for the page's settings panel and its help.
EMSCRIPTEN_KEEPALIVE const char* vexBindingsJson() {
  static std::string json;
  json = vex::pageKeys.bindingsJson();
  return json.c_str();
}

// One action's list in "keys" or "gamepad" set from names, one a line; empty when taken, else
// the settings file's message.
EMSCRIPTEN_KEEPALIVE const char* vexRebind(const char* table, const char* action,
                                           const char* names) {
  static std::string problem;
  problem = vex::pageKeys.rebind(table, action, names);
  return problem.c_str();
}

EMSCRIPTEN_KEEPALIVE void vexResetBindings() { vex::pageKeys.resetBindings(); }

// A key's binding name from its KeyboardEvent.code and modifiers (as vexKey's), with no modifier
// for a modifier key itself; empty for a key the PC keyboard does not have.
EMSCRIPTEN_KEEPALIVE const char* vexKeyName(const char* webCode, int modifiers) {
  static std::string name;
  const vex::Set1Key* key = vex::findSet1KeyByWebCode(webCode);
  const int held = key != nullptr && vex::isModifierKey(key->hidUsage) ? 0 : modifiers;
  const vex::KeyInput input{key == nullptr ? 0 : key->hidUsage, (held & 1) != 0,
                           (held & 2) != 0, (held & 4) != 0};
  name = key == nullptr ? "" : vex::keyInputName(input);
  return name.c_str();
}

// A standard-mapping button's binding name, or an axis's (direction -1 or +1) when axis is set.
EMSCRIPTEN_KEEPALIVE const char* vexPadName(int index, int axis, int direction) {
  static std::string name;
  const std::optional<vex::PadInput> input =
      axis != 0 ? vex::standardAxisInput(index, direction) : vex::standardButtonInput(index);
  name = input ? vex::padInputName(*input) : "";
  return name.c_str();
}

// The page pauses (its button, a hidden page) or resumes play.
EMSCRIPTEN_KEEPALIVE void vexSetPaused(int paused) { vex::pageInput.paused = paused != 0; }

EMSCRIPTEN_KEEPALIVE void vexToggleMute() {
  vex::pageInput.commands.emplace_back(vex::Action::mute, true);
}

// A key or a click while the farewell is held.
EMSCRIPTEN_KEEPALIVE void vexProceed() { vex::pageInput.proceed = true; }

// The page kept the run whose farewell is held: the line to show over it.
EMSCRIPTEN_KEEPALIVE void vexBestNotice(const char* text) {
  vex::pageInput.bestNotice = vex::printableText(text);
}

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
