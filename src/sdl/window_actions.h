// The bound inputs' actions as the window's listener hears them: the game's keys as the bytes
// of the original keys, the window's own actions as calls.
#pragma once

#include <functional>
#include <utility>

#include "input/port_listener.h"
#include "sdl/sdl_window.h"

namespace vex {

class ActionsToListener : public PortListener {
 public:
  ActionsToListener(WindowListener& listener, std::function<void()> toggleFullscreen)
      : listener_(listener), toggleFullscreen_(std::move(toggleFullscreen)) {}

  void gameKeyBytes(std::span<const std::uint8_t> bytes) override { listener_.keyBytes(bytes); }
  void portAction(Action action, bool pressed) override;
  void gamepadChanged(const std::string& name, bool connected) override {
    listener_.gamepadChanged(name, connected);
  }
  void anyKeyPressed() override { listener_.anyKeyPressed(); }

 private:
  WindowListener& listener_;
  std::function<void()> toggleFullscreen_;
};

}  // namespace vex
