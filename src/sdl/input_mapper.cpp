#include "sdl/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vex {
namespace {

constexpr int axisFullTravel = 32767;

// Input ids: keys by scancode; a gamepad's inputs above them, apart for each pad.
constexpr int padIdBase = 1 << 12;
constexpr int padIdSpan = 256;
constexpr int padAxisOffset = 128;

int padInputId(int instance, const PadInput& input) {
  const int local = input.kind == PadInput::Kind::button
                        ? input.index
                        : padAxisOffset + input.index * 2 + (input.direction > 0 ? 1 : 0);
  return padIdBase + instance * padIdSpan + local;
}

bool belongsToPad(int inputId, int instance) {
  return inputId >= padIdBase && (inputId - padIdBase) / padIdSpan == instance;
}

int modifierCount(const KeyInput& key) {
  return static_cast<int>(key.ctrl) + static_cast<int>(key.alt) + static_cast<int>(key.shift);
}

bool modifiersHeld(const KeyInput& key, unsigned modifiers) {
  return (!key.ctrl || (modifiers & KMOD_CTRL) != 0) && (!key.alt || (modifiers & KMOD_ALT) != 0) &&
         (!key.shift || (modifiers & KMOD_SHIFT) != 0);
}

bool isModifierKey(int scancode) {
  return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI;
}

// The program's own keys (fullscreen, pause, ...) are not "any key" for the game.
bool isAnyKey(const std::vector<Action>& actions) {
  return actions.empty() || std::ranges::any_of(actions, [](Action action) {
           return actionInfo(action).gameKeyUsage != 0;
         });
}

std::string padName(SDL_GameController* pad) {
  const char* name = SDL_GameControllerName(pad);
  return name != nullptr ? name : "gamepad";
}

}  // namespace

InputMapper::InputMapper(InputBindings bindings) : bindings_(std::move(bindings)) {}

InputMapper::~InputMapper() {
  for (auto& [instance, pad] : pads_) SDL_GameControllerClose(pad);
}

void InputMapper::handle(const SDL_Event& event, ActionListener& listener) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // The port already holds a held key's code.
      if (event.key.repeat == 0) {
        keyDown(static_cast<int>(event.key.keysym.scancode), event.key.keysym.mod, listener);
      }
      break;
    case SDL_KEYUP:
      keyUp(static_cast<int>(event.key.keysym.scancode), listener);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN,
                listener);
      break;
    case SDL_CONTROLLERAXISMOTION:
      padAxis(event.caxis.which, event.caxis.axis, event.caxis.value, listener);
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

void InputMapper::releaseAll(ActionListener& listener) {
  keyActions_.clear();
  for (Action action : held_.releaseWhere([](int) { return true; })) {
    listener.actionReleased(action);
  }
}

// The most specific bindings win: Alt+Return, not Return, when Alt is held.
void InputMapper::keyDown(int scancode, unsigned modifiers, ActionListener& listener) {
  if (keyActions_.contains(scancode)) return;
  std::vector<Action> matched;
  int best = -1;
  for (const ActionInfo& info : actionTable()) {
    for (const KeyInput& key : bindings_.keys[static_cast<std::size_t>(info.action)]) {
      if (key.scancode != scancode || !modifiersHeld(key, modifiers)) continue;
      if (modifierCount(key) > best) matched.clear();
      if (modifierCount(key) >= best) {
        best = modifierCount(key);
        matched.push_back(info.action);
      }
    }
  }
  keyActions_[scancode] = matched;
  if (!isModifierKey(scancode) && isAnyKey(matched)) listener.anyKeyPressed();
  for (Action action : matched) press(action, scancode, listener);
}

void InputMapper::keyUp(int scancode, ActionListener& listener) {
  const auto found = keyActions_.find(scancode);
  if (found == keyActions_.end()) return;
  const std::vector<Action> actions = std::move(found->second);
  keyActions_.erase(found);
  for (Action action : actions) release(action, scancode, listener);
}

void InputMapper::padButton(int instance, int button, bool down, ActionListener& listener) {
  const PadInput input{PadInput::Kind::button, button, 1};
  const std::vector<Action> actions = buttonActions(input);
  if (down && isAnyKey(actions)) listener.anyKeyPressed();
  const int id = padInputId(instance, input);
  for (Action action : actions) {
    down ? press(action, id, listener) : release(action, id, listener);
  }
}

std::vector<Action> InputMapper::buttonActions(const PadInput& input) const {
  std::vector<Action> actions;
  for (const ActionInfo& info : actionTable()) {
    if (std::ranges::find(bindings_.pad[static_cast<std::size_t>(info.action)], input) !=
        bindings_.pad[static_cast<std::size_t>(info.action)].end()) {
      actions.push_back(info.action);
    }
  }
  return actions;
}

// A direction holds while the axis is beyond the dead zone that way.
void InputMapper::padAxis(int instance, int axis, int value, ActionListener& listener) {
  const double threshold = bindings_.deadZone * axisFullTravel;
  for (const ActionInfo& info : actionTable()) {
    for (const PadInput& bound : bindings_.pad[static_cast<std::size_t>(info.action)]) {
      if (bound.kind != PadInput::Kind::axis || bound.index != axis) continue;
      const int id = padInputId(instance, bound);
      if (bound.direction * value > threshold) {
        press(info.action, id, listener);
      } else {
        release(info.action, id, listener);
      }
    }
  }
}

void InputMapper::padAdded(int deviceIndex, ActionListener& listener) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) return;
  const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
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
  for (Action action : held_.releaseWhere([&](int id) { return belongsToPad(id, instance); })) {
    listener.actionReleased(action);
  }
  const std::string name = padName(found->second);
  SDL_GameControllerClose(found->second);
  pads_.erase(found);
  listener.gamepadChanged(name, false);
}

void InputMapper::press(Action action, int inputId, ActionListener& listener) {
  if (held_.press(action, inputId)) listener.actionPressed(action);
}

void InputMapper::release(Action action, int inputId, ActionListener& listener) {
  if (held_.release(action, inputId)) listener.actionReleased(action);
}

}  // namespace vex
