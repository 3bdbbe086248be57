/*
 * Routes each action to one call: fullscreen, screenshot and mute fire on the press alone, other
 * actions pass press and release.
 */
#include "sdl/window_actions.h"

namespace vex {

void ActionsToListener::portAction(Action action, bool pressed) {
  if (action == Action::fullscreen) {
    if (pressed) toggleFullscreen_();
  } else if (action == Action::screenshot) {
    if (pressed) listener_.screenshotRequested();
  } else if (action == Action::mute) {
    if (pressed) listener_.muteToggled();
  } else {
    listener_.command(action, pressed);
  }
}

}  // namespace vex
