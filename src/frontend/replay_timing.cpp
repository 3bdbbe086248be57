#include "frontend/replay_timing.h"

#include <chrono>
#include <memory>

#include "frontend/harness.h"
#include "loop/run_game.h"
#include "platform/clock/virtual_clock.h"
#include "platform/random/random.h"
#include "platform/sound/sound_system.h"

namespace vex {

ReplayTiming timeReplay(const Demo& demo, int frameLimit) {
  Options options;
  options.replay = demo;
  options.frameLimit = frameLimit;
  Display display;
  EmulatedKeyboard keyboard;
  Random random;
  VirtualClock clock(demo.clock);
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, nullptr);
  CueRecordingSound cues(sound->speaker());
  SeedingRandom seeding(random, demo.clock);
  Harness harness({options, display, clock, keyboard, cues, seeding});
  Game game{GameState{}, Platform{display, cues, clock, seeding, keyboard, harness}};
  harness.attach(game.state);
  using Steady = std::chrono::steady_clock;
  Steady::time_point first{};
  Steady::time_point last{};
  harness.setBetweenFrames([&] {
    clock.advance(1.0 / 60);
    sound->catchUp();
    last = Steady::now();
    if (harness.framesRun() == 1) first = last;
  });
  runGame(game);
  return {harness.framesRun() - 1, std::chrono::duration<double>(last - first).count()};
}

}  // namespace vex
