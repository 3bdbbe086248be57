/*
 * Sends an action that has a game key as scan code bytes, on press and release alike, and turns
 * the others into calls, of which fullscreen, screenshot and mute ignore the release.
 */
#include "sdl/window_actions.h"

#include <span>

namespace vex {

void ActionsToListener::act(Action action, bool pressed) {
  if (actionInfo(action).gameKeyUsage != 0) {
    const Set1Bytes bytes = actionBytes(action, pressed);
    listener_.keyBytes(std::span(bytes.bytes.data(), static_cast<std::size_t>(bytes.count)));
    return;
  }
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
