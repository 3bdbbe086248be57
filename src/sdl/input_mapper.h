// Translates SDL's keyboard and gamepad events into the input router's inputs, and opens and
// closes gamepads as they are plugged in and out.
#pragma once

#include <map>
#include <string>

#include "input/input_router.h"

union SDL_Event;
struct _SDL_GameController;

namespace vex {

class InputMapper {
 public:
  explicit InputMapper(InputBindings bindings);
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  void handle(const SDL_Event& event, ActionListener& listener);
  // Every held action is released (the window lost the focus).
  void releaseAll(ActionListener& listener) { router_.releaseAll(listener); }

 private:
  void padAdded(int deviceIndex, ActionListener& listener);
  void padRemoved(int instance, ActionListener& listener);

  InputRouter router_;
  std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
};

}  // namespace vex
