// The bound actions as a port hears them: the game's as exactly the original keys' set-1 bytes,
// the port's own (pause, volume, mute, fullscreen, screenshot, the viewer's keys) as actions.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "input/input_router.h"

namespace vex {

class PortListener : public ActionListener {
 public:
  // The bytes the keyboard sends for one key event, in order.
  virtual void gameKeyBytes(std::span<const std::uint8_t> bytes) = 0;
  virtual void portAction(Action action, bool pressed) = 0;

  void actionPressed(Action action) final { route(action, true); }
  void actionReleased(Action action) final { route(action, false); }
  void gamepadChanged(const std::string&, bool) override {}

 private:
  void route(Action action, bool pressed);
};

}  // namespace vex
