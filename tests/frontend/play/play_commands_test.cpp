#include "frontend/play/play_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/demo.h"
#include "frontend/game_run.h"
#include "frontend/options.h"
#include "loop/run_game.h"
#include "platform/clock/virtual_clock.h"
#include "platform/sound/sound_system.h"
#include "support/scripted_play_host.h"

namespace vex {
namespace {

struct RealKey {
  std::vector<std::uint8_t> bytes;
  bool replaying;    // as the frontend tells it
  bool pausedFirst;  // the viewer is paused when the key comes
  int framesRun;
};

// The short demo (its own Esc at frame 80) replayed headless, the key sent after frame 10.
int framesRunWith(const RealKey& key) {
  Options options;
  options.replay = readDemoFile(VEX_TEST_DATA_DIR "/demos/short.demo");
  VirtualClock clock(options.replay->clock);
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, nullptr);
  ErrorStreamReporter reporter;
  GameRun run(runSettings(options), clock, sound->speaker(), reporter);
  RunHost& runHost = run.host;
  testing::ScriptedHost host;
  PlayControl control(testing::replaySetup(), host);
  runHost.setBetweenFrames([&] {
    clock.advance(1.0 / 60);
    sound->catchUp();
    if (runHost.framesRun() == 10) {
      if (key.pausedFirst) control.togglePause();
      sendGameKey(runHost, control, key.replaying, key.bytes);
    }
    control.betweenFrames(runHost.framesRun(), runHost.playOver());
  });
  runGame(run.game);
  return runHost.framesRun();
}

TEST(SendGameKey, InAReplayOnlyEscEndsPlayAndNothingHoldsItBack) {
  const std::vector<RealKey> cases = {
      {{0x01}, true, false, 10},        // Esc ends the replay's play before the next frame
      {{0x01}, true, true, 10},         // paused, too: the pause lets go
      {{0x81}, true, false, 80},        // its release does nothing
      {{0xE0, 0x4B}, true, false, 80},  // Left arrow is not heard
      {{0x01}, false, false, 80},       // a game's Esc goes to the game, which replays on
  };
  for (const RealKey& key : cases) {
    EXPECT_EQ(framesRunWith(key), key.framesRun)
        << "bytes " << key.bytes.size() << ", first " << int{key.bytes[0]} << ", replaying "
        << key.replaying << ", paused " << key.pausedFirst;
  }
}

}  // namespace
}  // namespace vex
