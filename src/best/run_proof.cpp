/*
 * Replays a demo's text on a virtual clock and takes score, level and frame count from the game as
 * the replay leaves it. checkRun turns a standard exception from parsing or play into a refusal
 * with its reason; proveRun drops the reason.
 */
#include "best/run_proof.h"

#include <exception>
#include <memory>
#include <string>

#include "frontend/demo.h"
#include "frontend/game_run.h"
#include "platform/clock/virtual_clock.h"
#include "platform/sound/sound_system.h"

namespace vex {
namespace {

// A proof says nothing as it goes: its caller words the verdict.
class QuietReporter : public Reporter {
 public:
  void say(std::string_view) override {}
};

// The demo's whole run on virtual time, as a headless replay at 60 frames a second runs it.
Parsed<ProvenRun> replay(const Demo& demo) {
  RunSettings settings;
  settings.replay = demo;
  // A demo without an end line sets no length of its own, so this limit bounds the replay.
  if (!demo.endFrame) settings.frameLimit = maxProvenFrames;
  VirtualClock clock(demoStartClock(demo));
  std::unique_ptr<SoundSystem> sound = makeVirtualSound(clock, nullptr);
  QuietReporter reporter;
  GameRun run(std::move(settings), clock, sound->speaker(), reporter);
  // The clock moves first, so the sound catches up to the new frame's time.
  run.host.setBetweenFrames([&] {
    clock.advance(1.0 / 60);
    sound->catchUp();
  });
  const RunEnd end = run.play(*sound);
  sound->stopAll();
  // Rethrown only after the sound is stopped; checkRun words it as a refusal.
  if (end.failure) std::rethrow_exception(end.failure);
  if (end.stop) return refused("its replay stops: " + end.stop->report());
  if (!end.farewellShown) return refused("its replay did not reach the farewell");
  const GameState& state = run.game.state;
  // An end line may stop a game midway, so only a demo without one must have finished its game.
  if (!demo.endFrame && state.runState > 0) {
    return refused("it has no end line and its game was still going after a day of play");
  }
  return ProvenRun{state.score, state.level, run.host.framesRun()};
}

}  // namespace

Parsed<ProvenRun> checkRun(std::string_view demoText) {
  try {
    return replay(parseDemoBytes(demoText, "demo"));
  } catch (const DemoError& error) {
    return refused(error.what());
  } catch (const std::exception& error) {
    return refused(std::string("its replay failed: ") + error.what());
  }
}

std::optional<ProvenRun> proveRun(std::string_view demoText) {
  return checkRun(demoText).asOptional();
}

}  // namespace vex
