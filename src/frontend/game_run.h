// One run of the game as every frontend assembles it: the PC's services, the host with its taps
// and the game, built from the run's settings on the frontend's clock and speaker; and the one
// end of the run, which finishes every output.
#pragma once

#include <exception>
#include <optional>
#include <vector>

#include "driver/state/game.h"
#include "frontend/recording_services.h"
#include "frontend/reporter.h"
#include "frontend/run_host.h"
#include "frontend/run_settings.h"
#include "platform/display/display.h"
#include "platform/error.h"
#include "platform/keyboard/emulated_keyboard.h"
#include "platform/random/random.h"
#include "platform/sound/sound_system.h"

namespace vex {

// How a run ended: played out to the farewell, asked to stop, or stopped by an error.
struct RunEnd {
  bool farewellShown = false;
  std::optional<IllegalFunctionCall> stop;  // reported, and the run's outputs still written
  std::exception_ptr failure;               // any other error: raised again once they are
};

// An output a frontend adds to the run (the sound file, a video): put in place at the end, each
// problem said; false when it is missing.
class RunOutput {
 public:
  virtual ~RunOutput() = default;
  virtual bool finish() = 0;
};

class GameRun {
 public:
  GameRun(RunSettings settings, ClockService& clock, SoundService& speaker, Reporter& reporter);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Finished with the run's own outputs, in the order added; it must outlive the run's end.
  void addOutput(RunOutput& output) { outputs_.push_back(&output); }
  // The game to its end, or until it is asked to stop or fails; sound stops on any way out but
  // the game's own end (whose tune is left to finish).
  RunEnd play(SoundSystem& sound);
  // Every way of ending writes the outputs (the demo of the run so far among them); then an
  // error that stopped the run is raised again, or the exit status is given (a signal that
  // ended the run sets it).
  int finish(const RunEnd& end);

  // In the order they are built: the host and the game take what comes before them.
  Display display;
  EmulatedKeyboard keyboard;

 private:
  RunSettings settings_;
  Reporter& reporter_;
  Random baseRandom_;
  CueRecordingSound cues_;
  SeedingRandom random_;
  std::vector<RunOutput*> outputs_;

 public:
  RunHost host;
  Game game;
};

}  // namespace vex
