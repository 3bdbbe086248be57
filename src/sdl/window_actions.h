// The bound inputs' actions as the window's listener hears them: the game's keys as the bytes
// of the original keys, the window's own commands as calls.
#pragma once

#include <functional>
#include <utility>

#include "sdl/input_mapper.h"
#include "sdl/sdl_window.h"

namespace vex {

class ActionsToListener : public ActionListener {
 public:
  ActionsToListener(WindowListener& listener, std::function<void()> toggleFullscreen)
      : listener_(listener), toggleFullscreen_(std::move(toggleFullscreen)) {}

  void actionPressed(Action action) override { act(action, true); }
  void actionReleased(Action action) override { act(action, false); }
  void gamepadChanged(const std::string& name, bool connected) override {
    listener_.gamepadChanged(name, connected);
  }
  void anyKeyPressed() override { listener_.anyKeyPressed(); }

 private:
  void act(Action action, bool pressed);

  WindowListener& listener_;
  std::function<void()> toggleFullscreen_;
};

}  // namespace vex
