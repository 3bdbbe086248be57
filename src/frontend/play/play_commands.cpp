/*
 * Routes key actions to the play control and the keyboard's bytes to the run, with Esc in a replay
 * ending play in both.
 */
#include "frontend/play/play_commands.h"

namespace vex {

void applyCommand(PlayControl& control, Action action, bool pressed) {
  if (action == Action::fastForward) {
    control.setFastForward(pressed);
    return;
  }
  // Only fast-forward needs the release; acting on it here would undo a pause as the key came up.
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

void sendGameKey(RunHost& runHost, PlayControl& control, bool replaying,
                 std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t escMake = 0x01;
  // The control must hear of it too, or a paused replay would stay held.
  if (replaying && bytes.size() == 1 && bytes[0] == escMake) {
    runHost.endPlay();
    control.endPlay();
    return;
  }
  runHost.keyBytes(bytes);
}

}  // namespace vex
