// The running game: its state and the platform services it reaches them through.
#pragma once

#include "driver/state/game_state.h"
#include "platform/display/display.h"
#include "platform/services.h"

namespace vex {

// The program around the game, told of the moments it may want to show, pace or record.
// A host may throw to end the program at once (the window was closed).
class Host {
 public:
  virtual ~Host() = default;
  virtual void titlePauseEnded() {}
  virtual void levelPlaced() {}  // startLevel has just filled the rock table
  virtual void playBegins() {}   // the state as the first frame is about to run
  virtual void frameBegins() {}  // before the frame reads its scan code
  virtual void frameDone() {}    // after a frame's page copy
  // The run's limit on the number of frames; the game state is not touched.
  virtual bool playLimitReached() { return false; }
};

struct Platform {
  Display& display;
  SoundService& sound;
  ClockService& clock;
  RandomService& random;
  KeyboardPort& keyboard;
  Host& host;
};

struct Game {
  GameState state;
  Platform platform;
};

}  // namespace vex
