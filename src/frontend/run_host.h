// The host around one run of the game, made of its taps: the replay feeder, the demo recorder,
// the capture schedule, the trace and timing record and the frame limit; and what happens
// between frames (presenting and pacing, or virtual time), which the frontend gives.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver/state/game.h"
#include "frontend/capture_schedule.h"
#include "frontend/demo.h"
#include "frontend/end_signal.h"
#include "frontend/frame_limit.h"
#include "frontend/recording_services.h"
#include "frontend/replay_feeder.h"
#include "frontend/reporter.h"
#include "frontend/run_settings.h"
#include "frontend/run_trace.h"
#include "frontend/timing_record.h"
#include "platform/keyboard/emulated_keyboard.h"

namespace vex {

// The services the host reads and feeds.
struct HostServices {
  const Display& display;
  ClockService& clock;
  EmulatedKeyboard& keyboard;
  CueRecordingSound& sound;
  SeedingRandom& random;
};

class RunHost : public Host {
 public:
  RunHost(const RunSettings& settings, HostServices services, Reporter& reporter);

  void attach(const GameState& state) { state_ = &state; }
  // What runs after each frame's captures: present and pace, or move virtual time on.
  void setBetweenFrames(std::function<void()> step) { betweenFrames_ = std::move(step); }

  // Bytes from the real keyboard; ignored during a replay.
  void keyBytes(std::span<const std::uint8_t> bytes);
  // Play ends before the next frame, as at a frame limit: the farewell follows.
  void endPlay() { limit_.endPlay(); }
  // The frame just done is on the screen (its present returned; headless, its picture and
  // captures are finished): its timing record is written. At any other moment (a present
  // during one of the game's waits) it does nothing.
  void frameShown() { timing_.frameShown(); }
  // The timing record kept by the frontend itself, on its own clock (a page's), rather than
  // written to the --timing file.
  void keepTiming(std::function<std::int64_t()> clock,
                  std::function<void(const FrameTiming&)> sink) {
    timing_.keep(std::move(clock), std::move(sink));
  }
  // The program ends normally: the farewell captures.
  void programEnds();
  std::vector<std::string> missedCaptures() const { return captures_.missed(framesRun_); }
  // The end of the run, however it came: the trace (complete up to the last frame run), the
  // timing record and the demo put in place, each tried whatever became of the others, and
  // every problem said. False when anything asked for is missing.
  bool writeOutputs();
  // The demo of the run so far, ending at the last frame run (empty unless the settings ask to
  // keep it).
  Demo recordedDemo() const;
  // The farewell's result line ("You ended at level ..."), trailing blanks dropped; empty
  // before the farewell.
  const std::string& farewellResult() const { return farewellResult_; }
  int framesRun() const { return framesRun_; }
  // No frame will run again (the game ended or reached the frame limit).
  bool playOver() const { return playOver_; }

  void titlePauseEnded() override;
  void levelPlaced() override;
  void playBegins() override;
  void frameBegins() override;
  void frameDone() override;
  bool playLimitReached() override;

 private:
  void send(int frame, std::uint8_t byte, bool record);

  const RunSettings& settings_;
  HostServices services_;
  Reporter& reporter_;
  const GameState* state_ = nullptr;
  RunTrace trace_;
  TimingRecord timing_;
  CaptureSchedule captures_;
  std::optional<ReplayFeeder> replay_;
  DemoRecorder recorder_;
  FrameLimit limit_;
  std::function<void()> betweenFrames_;
  static constexpr int farewellResultRow = 2;
  std::string farewellResult_;
  int framesRun_ = 0;
  int framesPolled_ = 0;
  bool playOver_ = false;  // no frame will poll again: keys are no longer recorded
};

}  // namespace vex
