#include "frontend/run_host.h"

#include <sstream>

#include "output/page_files.h"

namespace vex {

RunHost::RunHost(const RunSettings& settings, HostServices services, Reporter& reporter)
    : settings_(settings),
      services_(services),
      reporter_(reporter),
      trace_(settings.tracePath, services.clock, services.sound),
      timing_(settings.timingPath),
      captures_(settings.captures, services.display, reporter),
      limit_(settings.frameLimit, settings.replay ? settings.replay->endFrame : std::nullopt) {
  if (settings.replay) replay_.emplace(*settings.replay);
}

void RunHost::keyBytes(std::span<const std::uint8_t> bytes) {
  if (replay_) return;  // the demo plays; only closing the window is heard
  // Bytes sent before a frame's poll are that frame's; during the title, frame 1's.
  const int frame = framesPolled_ + 1;
  for (std::uint8_t byte : bytes) send(frame, byte, !playOver_);
}

void RunHost::send(int frame, std::uint8_t byte, bool record) {
  services_.keyboard.send(byte);
  if (record && settings_.recording()) recorder_.add(frame, byte);
}

void RunHost::programEnds() {
  captures_.capture(CaptureRequest::When::farewell, 0);
  const Display& display = services_.display;
  std::istringstream screen(textDump(display, display.visiblePage()));
  std::string line;
  for (int row = 1; row <= farewellResultRow && std::getline(screen, line); ++row) {
  }
  farewellResult_ = line.substr(0, line.find_last_not_of(' ') + 1);
}

bool RunHost::writeOutputs() {
  bool written = captures_.written();
  for (const std::string& line : missedCaptures()) {
    reporter_.say(line);
    written = false;
  }
  written &= writeOrSay(reporter_, [&] { trace_.finish(); });
  written &= writeOrSay(reporter_, [&] { timing_.finish(); });
  if (settings_.recordPath) {
    written &= writeOrSay(reporter_, [&] {
      writeOutputFile(*settings_.recordPath, formatDemo(recordedDemo()));
    });
  }
  return written;
}

Demo RunHost::recordedDemo() const {
  Demo demo = recorder_.demo();
  demo.clock = services_.random.seedUsed().value_or(0.0);
  // Bytes meant for a frame that never ran played no part.
  std::erase_if(demo.frames, [&](const DemoFrame& frame) { return frame.frame > framesRun_; });
  demo.endFrame = framesRun_;
  return demo;
}

void RunHost::titlePauseEnded() {
  if (interruptRequested()) throw EndRequested{};
  captures_.capture(CaptureRequest::When::title, 0);
}

void RunHost::levelPlaced() {
  if (state_ != nullptr) trace_.levelPlaced(*state_);
}

void RunHost::playBegins() { trace_.write(0, std::nullopt, state_); }

void RunHost::frameBegins() {
  const int frame = framesRun_ + 1;
  // Most frames have no bytes: the feeding's callback (a call out of the module on the page,
  // for its cleanup) is then not made at all.
  if (replay_ && replay_->due(frame)) {
    replay_->feed(frame, [&](std::uint8_t byte) { send(frame, byte, true); });
  }
  framesPolled_ = frame;
  timing_.frameReads();  // the poll comes next
}

void RunHost::frameDone() {
  ++framesRun_;
  const std::uint8_t scanCode = services_.keyboard.lastRead();
  trace_.write(framesRun_, scanCode, state_);
  captures_.capture(CaptureRequest::When::frame, framesRun_);
  if (state_ != nullptr && state_->runState <= 0) playOver_ = true;
  timing_.frameDone(framesRun_, scanCode);
  if (betweenFrames_) betweenFrames_();
  timing_.pass();  // not shown by now, never: run unseen (or the page was behind)
  if (interruptRequested()) throw EndRequested{};
}

bool RunHost::playLimitReached() {
  if (!limit_.reached(framesRun_)) return false;
  playOver_ = true;
  return true;
}

}  // namespace vex
