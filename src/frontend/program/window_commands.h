// The window's own commands (pause, volume, the replay viewer's keys) as the play control
// carries them out.
#pragma once

#include "frontend/program/play_control.h"
#include "input/bindings.h"

namespace vex {

void applyCommand(PlayControl& control, Action action, bool pressed);

}  // namespace vex
