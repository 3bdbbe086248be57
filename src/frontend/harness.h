// The host around one run of the game: trace, captures, demo recording and replay, the frame
// limit, and what happens between frames (presenting and pacing, or virtual time).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "driver/state/game.h"
#include "frontend/demo.h"
#include "frontend/frame_timing.h"
#include "frontend/options.h"
#include "frontend/recording_services.h"
#include "frontend/trace.h"
#include "output/wav_writer.h"
#include "platform/keyboard/emulated_keyboard.h"

namespace vex {

// Thrown from a hook to end the program at once (the window closed, a signal).
struct EndRequested {};

class Harness : public Host {
 public:
  Harness(const Options& options, const Display& display, ClockService& clock,
          EmulatedKeyboard& keyboard, CueRecordingSound& sound, SeedingRandom& random);

  void attach(const GameState& state) { state_ = &state; }
  // What runs after each frame's captures: present and pace, or move virtual time on.
  void setBetweenFrames(std::function<void()> step) { betweenFrames_ = std::move(step); }

  // Bytes from the real keyboard; ignored during a replay.
  void keyBytes(std::span<const std::uint8_t> bytes);
  // Play ends before the next frame, as at a frame limit: the farewell follows.
  void endPlay() { endAsked_ = true; }
  // The frame just done is on the screen (its present returned; headless, its picture and
  // captures are finished): its timing record is written. At any other moment (a present
  // during one of the game's waits) it does nothing.
  void frameShown();
  // The timing record kept by the frontend itself, on its own clock (a page's), rather than
  // written to the --timing file.
  void keepTiming(std::function<std::int64_t()> clock,
                  std::function<void(const FrameTiming&)> sink);
  // The program ends normally: the farewell captures.
  void programEnds();
  // One line for each capture whose moment never came (a frame after the last, or a title or
  // farewell the program ended before).
  std::vector<std::string> missedCaptures() const;
  // The end of the run, however it came: the trace (complete up to the last frame run), the
  // demo and the sound file put in place, each tried whatever became of the others, and every
  // problem said on standard error. False when anything asked for is missing.
  bool writeOutputs(WavFile* wav);
  // The demo of the run so far, ending at the last frame run (empty unless the options ask to
  // record it).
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
  void capture(CaptureRequest::When when, int frame);
  bool write(const std::function<void()>& output);
  void writeTrace(int frame, std::optional<std::uint8_t> scanCode);
  // The frame just done, shown or not, goes to the timing record.
  void passTiming();
  // Only a run asked to record keeps its bytes (a long replay's would grow without end): for its
  // demo, for a frontend that offers it, or for the window's video, rendered again from it.
  bool recording() const {
    return options_.recordPath || options_.keepsDemo ||
           (options_.videoOutPath && !options_.headless);
  }
  void feedReplay(int frame);

  const Options& options_;
  const Display& display_;
  ClockService& clock_;
  EmulatedKeyboard& keyboard_;
  CueRecordingSound& sound_;
  SeedingRandom& random_;
  const GameState* state_ = nullptr;
  std::unique_ptr<TraceWriter> trace_;
  std::unique_ptr<OutputFile> timingFile_;
  std::function<std::int64_t()> timingClock_ = epochMicroseconds;
  std::function<void(const FrameTiming&)> timingSink_;  // empty: no timing record
  std::int64_t readMicros_ = 0;
  std::optional<FrameTiming> unshown_;  // the frame just done, until shown or passed by
  DemoRecorder recorder_;
  std::optional<RecordTable<RockRecord>> placed_;
  std::function<void()> betweenFrames_;
  std::vector<bool> screenshotsTaken_;
  std::vector<bool> textDumpsTaken_;
  bool capturesWritten_ = true;
  std::size_t replayIndex_ = 0;
  static constexpr int farewellResultRow = 2;
  std::string farewellResult_;
  int framesRun_ = 0;
  int framesPolled_ = 0;
  bool playOver_ = false;  // no frame will poll again: keys are no longer recorded
  bool endAsked_ = false;
};

// Where an end-of-run signal (SIGINT, SIGTERM, SIGHUP) is noted; the hooks check it.
void installInterruptHandler();
bool interruptRequested();
int endSignal();  // the signal's number, 0 for none

}  // namespace vex
