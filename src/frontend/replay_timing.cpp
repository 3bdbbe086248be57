/*
 * Plays a demo through a whole GameRun on a virtual clock and reads the steady clock after each
 * frame, so the result measures the work done and not any pacing.
 */
#include "frontend/replay_timing.h"

#include <chrono>
#include <memory>

#include "frontend/game_run.h"
#include "loop/run_game.h"
#include "platform/clock/virtual_clock.h"
#include "platform/sound/sound_system.h"

namespace vex {

ReplayTiming timeReplay(const Demo& demo, int frameLimit) {
  RunSettings settings;
  settings.replay = demo;
  settings.frameLimit = frameLimit;
  VirtualClock clock(demo.clock);
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, nullptr);
  ErrorStreamReporter reporter;
  GameRun run(std::move(settings), clock, sound->speaker(), reporter);
  RunHost& runHost = run.host;
  using Steady = std::chrono::steady_clock;
  Steady::time_point first{};
  Steady::time_point last{};
  runHost.setBetweenFrames([&] {
    clock.advance(1.0 / 60);
    sound->catchUp();
    last = Steady::now();
    if (runHost.framesRun() == 1) first = last;
  });
  runGame(run.game);
  // With 3 frames run, first is the end of frame 1 and last the end of frame 3: 2 frames timed.
  return {runHost.framesRun() - 1, std::chrono::duration<double>(last - first).count()};
}

}  // namespace vex
