/*
 * Follows a run of the game through its hooks, taking captures, trace, timing and demo bytes along
 * the way. frameBegins feeds a replay's bytes and stamps the read time; frameDone counts the
 * frame, writes its trace and captures, lets the frontend present it and then passes the timing
 * record on. A signal is merely noted by its handler; titlePauseEnded and frameDone turn it into
 * EndRequested. writeOutputs puts the files in place at the end.
 */
#include "frontend/harness.h"

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sstream>

#include "frontend/screenshots.h"
#include "output/page_files.h"
#include "platform/printable_text.h"

namespace vex {
namespace {

// Written from a signal handler, where volatile sig_atomic_t is a type the language allows. 0
// stands for no signal, as no signal has that number.
volatile std::sig_atomic_t signalled = 0;

extern "C" void noteEndSignal(int number) { signalled = number; }

// The frame number matters for When::frame alone; the title and farewell callers pass 0. A request
// for 10-12 is due at 10, 11 and 12.
bool isDue(const CaptureRequest& request, CaptureRequest::When when, int frame) {
  return request.when == when && (when != CaptureRequest::When::frame ||
                                  (request.frame <= frame && frame <= request.last()));
}

std::string missedLine(const CaptureRequest& request, int framesRun) {
  const std::string ended = " not written: play ended after frame " + std::to_string(framesRun);
  if (!request.isRange())
    return printableText(request.path) + ended + ", before frame " + std::to_string(request.frame);
  // Names just the part of the range not reached: for frames 5-9, play ended after 6 reports from
  // 7 on, and play ended after 3 from 5 on.
  const int first = std::max(request.frame, framesRun + 1);
  return printableText(request.pathFor(first)) + " to " +
         printableText(request.pathFor(request.lastFrame)) + ended;
}

// A title or farewell capture the program ended before.
std::string missedReason(const CaptureRequest& request) {
  return request.when == CaptureRequest::When::title
             ? "the program ended before the title's pause did"
             : "the program ended before the farewell";
}

}  // namespace

// A second signal of a kind ends the program at once, should the first not be heard. A signal
// ignored when the program starts (nohup, a shell's background job) stays ignored.
void installInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = noteEndSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND puts the default action back as the handler is entered, so the next signal of
  // that kind is no longer caught.
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction inherited {};
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}
bool interruptRequested() { return signalled != 0; }
int endSignal() { return signalled; }

Harness::Harness(const Options& options, const Display& display, ClockService& clock,
                 EmulatedKeyboard& keyboard, CueRecordingSound& sound, SeedingRandom& random)
    : options_(options),
      display_(display),
      clock_(clock),
      keyboard_(keyboard),
      sound_(sound),
      random_(random),
      screenshotsTaken_(options_.screenshots.size()),
      textDumpsTaken_(options_.textDumps.size()) {
  if (options_.tracePath) trace_ = std::make_unique<TraceWriter>(*options_.tracePath);
  if (options_.timingPath) {
    timingFile_ = std::make_unique<OutputFile>(*options_.timingPath);
    timingSink_ = [this](const FrameTiming& timing) { writeTimingLine(*timingFile_, timing); };
  }
}

void Harness::keepTiming(std::function<std::int64_t()> clock,
                         std::function<void(const FrameTiming&)> sink) {
  timingClock_ = std::move(clock);
  timingSink_ = std::move(sink);
}

void Harness::frameShown() {
  if (!unshown_) return;
  unshown_->shownMicros = timingClock_();
  passTiming();
}

void Harness::passTiming() {
  if (unshown_) timingSink_(*unshown_);
  // The reset lets each record go out once: when frameShown has passed it on, the call at the end
  // of frameDone finds nothing.
  unshown_.reset();
}

void Harness::keyBytes(std::span<const std::uint8_t> bytes) {
  if (options_.replay) return;  // the demo plays; only closing the window is heard
  // Bytes sent before a frame's poll are that frame's; during the title, frame 1's.
  const int frame = framesPolled_ + 1;
  for (std::uint8_t byte : bytes) {
    keyboard_.send(byte);
    // Bytes that come after play is over still reach the keyboard but stay out of the demo.
    if (recording() && !playOver_) recorder_.add(frame, byte);
  }
}

void Harness::programEnds() {
  capture(CaptureRequest::When::farewell, 0);
  std::istringstream screen(textDump(display_, display_.visiblePage()));
  std::string line;
  for (int row = 1; row <= farewellResultRow && std::getline(screen, line); ++row) {
  }
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  farewellResult_ = line.substr(0, line.find_last_not_of(' ') + 1);
}

std::vector<std::string> Harness::missedCaptures() const {
  std::vector<std::string> missed;
  const auto check = [&](const std::vector<CaptureRequest>& requests,
                         const std::vector<bool>& taken) {
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const CaptureRequest& request = requests[i];
      if (request.when == CaptureRequest::When::frame) {
        // The last frame run decides here, not the taken flag: a range 5-9 cut off after 6 has its
        // flag set and is still incomplete.
        if (request.last() > framesRun_) missed.push_back(missedLine(request, framesRun_));
      } else if (!taken[i]) {
        missed.push_back(printableText(request.path) + " not written: " + missedReason(request));
      }
    }
  };
  check(options_.screenshots, screenshotsTaken_);
  check(options_.textDumps, textDumpsTaken_);
  return missed;
}

bool Harness::writeOutputs(WavFile* wav) {
  // Starts from the captures' own outcome, so a screenshot that failed in mid-run still makes the
  // result false.
  bool written = capturesWritten_;
  for (const std::string& line : missedCaptures()) {
    std::cerr << "vexshard: " << line << "\n";
    written = false;
  }
  if (trace_) written &= write([&] { trace_->finish(); });
  passTiming();  // a frame whose wait the end cut short
  if (timingFile_) written &= write([&] { timingFile_->commit(); });
  if (options_.recordPath) {
    written &= write([&] { writeOutputFile(*options_.recordPath, formatDemo(recordedDemo())); });
  }
  if (wav != nullptr) written &= write([&] { wav->finish(); });
  return written;
}

Demo Harness::recordedDemo() const {
  Demo demo = recorder_.demo();
  demo.clock = random_.seedUsed().value_or(0.0);
  // Bytes meant for a frame that never ran played no part.
  std::erase_if(demo.frames, [&](const DemoFrame& frame) { return frame.frame > framesRun_; });
  demo.endFrame = framesRun_;
  return demo;
}

void Harness::titlePauseEnded() {
  if (interruptRequested()) throw EndRequested{};
  capture(CaptureRequest::When::title, 0);
}

void Harness::levelPlaced() {
  // A copy, so the trace gets the table as it was placed, whatever the game does to it before the
  // frame ends.
  if (state_ != nullptr) placed_ = state_->rockTable;
}

void Harness::playBegins() { writeTrace(0, std::nullopt); }

void Harness::frameDone() {
  ++framesRun_;
  writeTrace(framesRun_, keyboard_.lastRead());
  capture(CaptureRequest::When::frame, framesRun_);
  // Set before betweenFrames_ runs, so keys that arrive while the last frame is presented are not
  // recorded.
  if (state_ != nullptr && state_->runState <= 0) playOver_ = true;
  if (timingSink_) unshown_ = FrameTiming{framesRun_, keyboard_.lastRead(), readMicros_, {}};
  if (betweenFrames_) betweenFrames_();
  passTiming();  // not shown by now, never: run unseen (or the page was behind)
  // Comes after the trace, captures and timing, so the last frame run has been through all of them
  // when the exception leaves.
  if (interruptRequested()) throw EndRequested{};
}

bool Harness::playLimitReached() {
  // With endFrame 120, frame 120 still runs and 121 does not; a frameLimit of 0 ends play before
  // the first frame.
  const bool demoOver =
      options_.replay && options_.replay->endFrame && framesRun_ >= *options_.replay->endFrame;
  if (endAsked_ || demoOver || (options_.frameLimit && framesRun_ >= *options_.frameLimit)) {
    playOver_ = true;
    return true;
  }
  return false;
}

void Harness::frameBegins() {
  feedReplay(framesRun_ + 1);
  // From here on keyBytes counts its bytes for the next frame: those arriving during frame 3 are
  // recorded for frame 4.
  framesPolled_ = framesRun_ + 1;
  if (timingSink_) readMicros_ = timingClock_();  // the poll comes next
}

void Harness::feedReplay(int frame) {
  if (!options_.replay) return;
  const std::vector<DemoFrame>& frames = options_.replay->frames;
  // replayIndex_ moves forward only, so the demo's frames have to be in rising order; an entry for
  // an earlier frame not yet sent goes out now.
  while (replayIndex_ < frames.size() && frames[replayIndex_].frame <= frame) {
    for (std::uint8_t byte : frames[replayIndex_].bytes) {
      keyboard_.send(byte);
      if (recording()) recorder_.add(frame, byte);
    }
    ++replayIndex_;
  }
}

void Harness::capture(CaptureRequest::When when, int frame) {
  const int page = display_.visiblePage();
  for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
    const CaptureRequest& request = options_.screenshots[i];
    if (!isDue(request, when, frame)) continue;
    screenshotsTaken_[i] = true;
    capturesWritten_ &= write(
        [&] { writeScreenshot(request.pathFor(frame), display_, page, options_.screenshotScale); });
  }
  for (std::size_t i = 0; i < options_.textDumps.size(); ++i) {
    const CaptureRequest& request = options_.textDumps[i];
    if (!isDue(request, when, frame)) continue;
    textDumpsTaken_[i] = true;
    capturesWritten_ &= write([&] { writeTextDump(request.pathFor(frame), display_, page); });
  }
}

// An output that cannot be written is said at once, and the run and the other outputs go on.
bool Harness::write(const std::function<void()>& output) {
  try {
    output();
    return true;
  } catch (const OutputError& error) {
    std::cerr << "vexshard: " << error.what() << "\n";
    return false;
  }
}

void Harness::writeTrace(int frame, std::optional<std::uint8_t> scanCode) {
  if (trace_) {
    const RecordTable<RockRecord>* placed = placed_ ? &*placed_ : nullptr;
    trace_->write({frame, clock_.clockSeconds(), scanCode, state_, placed, sound_.cues()});
  }
  // Cleared even without a trace, or the cues would pile up for the whole run.
  sound_.clearCues();
  placed_.reset();
}

}  // namespace vex
