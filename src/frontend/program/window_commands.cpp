/*
 * Turns a press or release of a bound input into a call on PlayControl. Fast-forward follows both,
 * so it lasts while held; the others act on the press alone, and unlisted actions do nothing.
 */
#include "frontend/program/window_commands.h"

namespace vex {

void applyCommand(PlayControl& control, Action action, bool pressed) {
  if (action == Action::fastForward) {
    control.setFastForward(pressed);
    return;
  }
  if (!pressed) return;
  switch (action) {
    case Action::pause:
      control.togglePause();
      break;
    case Action::step:
      control.step();
      break;
    case Action::volumeDown:
      control.changeVolume(-PlayControl::volumeStep);
      break;
    case Action::volumeUp:
      control.changeVolume(PlayControl::volumeStep);
      break;
    default:
      break;
  }
}

}  // namespace vex
