/*
 * Passes SDL key, pad button and pad axis events to the router, along with the listener, and keeps
 * a map of open pads. The map is keyed by joystick instance id, which button, axis and removal
 * events carry. Each entry owns one open handle, closed on removal or in the destructor, so the
 * mapper must be destroyed before SDL shuts down.
 */
#include "sdl/input_mapper.h"

#include <SDL.h>

#include <utility>

namespace vex {
namespace {

// SDL axis values run from -32768 to 32767, so dividing gives exactly 1.0 at one end and just past
// -1.0 at the other.
constexpr double axisFullTravel = 32767;

KeyModifiers modifiersOf(unsigned modifiers) {
  return {(modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_SHIFT) != 0};
}

std::string padName(SDL_GameController* pad) {
  // SDL may give no name, and a std::string must not be built from null.
  const char* name = SDL_GameControllerName(pad);
  return name != nullptr ? name : "gamepad";
}

}  // namespace

InputMapper::InputMapper(InputBindings bindings) : router_(std::move(bindings)) {}

InputMapper::~InputMapper() {
  for (auto& [instance, pad] : pads_) SDL_GameControllerClose(pad);
}

void InputMapper::handle(const SDL_Event& event, ActionListener& listener) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // The port already holds a held key's code.
      if (event.key.repeat == 0) {
        router_.keyDown(static_cast<int>(event.key.keysym.scancode),
                        modifiersOf(event.key.keysym.mod), listener);
      }
      break;
    case SDL_KEYUP:
      router_.keyUp(static_cast<int>(event.key.keysym.scancode), listener);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      router_.padButton(event.cbutton.which, event.cbutton.button,
                        event.type == SDL_CONTROLLERBUTTONDOWN, listener);
      break;
    case SDL_CONTROLLERAXISMOTION:
      router_.padAxis(event.caxis.which, event.caxis.axis, event.caxis.value / axisFullTravel,
                      listener);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      padAdded(event.cdevice.which, listener);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      padRemoved(event.cdevice.which, listener);
      break;
    default:
      break;
  }
}

void InputMapper::padAdded(int deviceIndex, ActionListener& listener) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) return;
  const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // Opening an open pad again only raises its reference count, so closing here leaves the stored
  // handle valid.
  if (pads_.contains(instance)) {
    SDL_GameControllerClose(pad);  // already open: SDL reports pads present at start too
    return;
  }
  pads_[instance] = pad;
  listener.gamepadChanged(padName(pad), true);
}

void InputMapper::padRemoved(int instance, ActionListener& listener) {
  const auto found = pads_.find(instance);
  if (found == pads_.end()) return;
  router_.padGone(instance, listener);
  // Copied before the close, after which the handle can no longer be asked.
  const std::string name = padName(found->second);
  SDL_GameControllerClose(found->second);
  pads_.erase(found);
  listener.gamepadChanged(name, false);
}

}  // namespace vex
