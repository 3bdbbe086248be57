// The one way a frontend's device inputs reach the bindings: a key by its position, a gamepad
// button or axis direction goes in; presses and releases of the bound actions come out, two
// inputs held for one action acting as one held key. Inputs bound to nothing are not heard.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "input/bindings.h"
#include "input/held_actions.h"

namespace vex {

class ActionListener {
 public:
  virtual ~ActionListener() = default;
  virtual void actionPressed(Action action) = 0;
  virtual void actionReleased(Action action) = 0;
  virtual void gamepadChanged(const std::string& name, bool connected) = 0;
  // A key or gamepad button pressed that is not one of the port's own actions (bound to
  // nothing, or to one of the game's keys), before its actions; a modifier key alone is not.
  virtual void anyKeyPressed() {}
};

struct KeyModifiers {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

class InputRouter {
 public:
  explicit InputRouter(InputBindings bindings) : bindings_(std::move(bindings)) {}

  // A key's press (not its repeats) and release, by USB HID usage.
  void keyDown(int scancode, KeyModifiers modifiers, ActionListener& listener);
  void keyUp(int scancode, ActionListener& listener);
  // Gamepads by a number of the frontend's; an axis's position from -1 to 1.
  void padButton(int pad, int button, bool down, ActionListener& listener);
  void padAxis(int pad, int axis, double position, ActionListener& listener);
  // The pad's held inputs are let go (it was pulled out).
  void padGone(int pad, ActionListener& listener);
  // Every held action is released (the frontend lost the focus).
  void releaseAll(ActionListener& listener);

 private:
  std::vector<Action> buttonActions(const PadInput& input) const;
  void press(Action action, int inputId, ActionListener& listener);
  void release(Action action, int inputId, ActionListener& listener);

  InputBindings bindings_;
  HeldActions held_;
  std::map<int, std::vector<Action>> keyActions_;  // by scancode: what its press started
};

}  // namespace vex
