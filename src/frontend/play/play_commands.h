// The port's own commands (pause, volume, the replay viewer's keys) as the play control carries
// them out, and the real keyboard's game keys, in the window and on the page alike.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/play/play_control.h"
#include "frontend/run_host.h"
#include "input/bindings.h"

namespace vex {

void applyCommand(PlayControl& control, Action action, bool pressed);

// One key event's bytes for the game. A replay hears only Esc from the real keyboard: it ends
// the replay's play, as the game's Esc ends a game, with the farewell.
void sendGameKey(RunHost& runHost, PlayControl& control, bool replaying,
                 std::span<const std::uint8_t> bytes);

}  // namespace vex
