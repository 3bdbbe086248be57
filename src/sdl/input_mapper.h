// Turns SDL's keyboard and gamepad events into presses and releases of the bound actions, and
// opens and closes gamepads as they are plugged in and out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdl/held_actions.h"
#include "sdl/input_binding.h"

union SDL_Event;
struct _SDL_GameController;

namespace vex {

class ActionListener {
 public:
  virtual ~ActionListener() = default;
  virtual void actionPressed(Action action) = 0;
  virtual void actionReleased(Action action) = 0;
  virtual void gamepadChanged(const std::string& name, bool connected) = 0;
  // A key or gamepad button pressed that is not one of the program's own commands (bound to
  // nothing, or to one of the game's keys), before its actions; a modifier key alone is not.
  virtual void anyKeyPressed() {}
};

class InputMapper {
 public:
  explicit InputMapper(InputBindings bindings);
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  void handle(const SDL_Event& event, ActionListener& listener);
  // Every held action is released (the window lost the focus).
  void releaseAll(ActionListener& listener);

 private:
  void keyDown(int scancode, unsigned modifiers, ActionListener& listener);
  void keyUp(int scancode, ActionListener& listener);
  void padButton(int instance, int button, bool down, ActionListener& listener);
  void padAxis(int instance, int axis, int value, ActionListener& listener);
  void padAdded(int deviceIndex, ActionListener& listener);
  void padRemoved(int instance, ActionListener& listener);
  std::vector<Action> buttonActions(const PadInput& input) const;
  void press(Action action, int inputId, ActionListener& listener);
  void release(Action action, int inputId, ActionListener& listener);

  InputBindings bindings_;
  HeldActions held_;
  std::map<int, std::vector<Action>> keyActions_;  // by scancode: what its press started
  std::map<int, _SDL_GameController*> pads_;       // by joystick instance id
};

}  // namespace vex
