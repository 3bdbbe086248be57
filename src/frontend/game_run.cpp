/*
 * Builds one run of the game, plays it and settles its exit status. play catches what stops the
 * game and hands it back as a RunEnd; finish takes that value, writes the outputs and only then
 * rethrows a failure.
 */
#include "frontend/game_run.h"

#include "frontend/end_signal.h"
#include "loop/run_game.h"

namespace vex {
namespace {

// A replay seeds as its recorded run did.
std::optional<double> replaySeed(const RunSettings& settings) {
  if (!settings.replay) return std::nullopt;
  return settings.replay->clock;
}

}  // namespace

GameRun::GameRun(RunSettings settings, ClockService& clock, SoundService& speaker,
                 Reporter& reporter)
    : settings_(std::move(settings)),
      reporter_(reporter),
      cues_(speaker),
      random_(baseRandom_, replaySeed(settings_)),
      host(settings_, {display, clock, keyboard, cues_, random_}, reporter),
      game{GameState{}, Platform{display, cues_, clock, random_, keyboard, host}} {
  // The game is built after the host and needs it, so the host gets the state only here.
  host.attach(game.state);
}

RunEnd GameRun::play(SoundSystem& sound) {
  RunEnd end;
  try {
    runGame(game);
    host.programEnds();
    end.farewellShown = true;
    return end;
  } catch (const EndRequested&) {
  } catch (const IllegalFunctionCall& stop) {
    end.stop = stop;
  } catch (const std::exception&) {
    end.failure = std::current_exception();
  }
  sound.stopAll();
  return end;
}

int GameRun::finish(const RunEnd& end) {
  if (end.stop) reporter_.stopped(*end.stop);
  bool written = host.writeOutputs();
  // &= calls finish on each output even after one has failed; && would skip the rest.
  for (RunOutput* output : outputs_) written &= output->finish();
  if (end.failure) std::rethrow_exception(end.failure);
  if (end.stop || !written) return exitFailure;
  return endSignal() != 0 ? exitAfterSignal + endSignal() : exitSuccess;
}

}  // namespace vex
