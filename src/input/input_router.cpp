/*
 * Turns key, button and axis events into presses and releases of bound actions. Each device input
 * becomes one integer id, and held_ tracks which ids hold which action, so the listener hears only
 * the changes held_ reports. Keys also remember in keyActions_ what their press started, so the
 * release ends the same actions whatever the modifiers are by then; pad buttons look their
 * bindings up again on both edges.
 */
#include "input/input_router.h"

#include <algorithm>
#include <utility>

namespace vex {
namespace {

// Input ids: keys by scancode; a gamepad's inputs above them, apart for each pad.
constexpr int padIdBase = 1 << 12;
constexpr int padIdSpan = 256;
// Buttons take 0 to 127 of a pad's span and axis directions the rest, so ids stay apart only while
// a button index is below 128 and an axis index below 64.
constexpr int padAxisOffset = 128;

// Pad 1, axis 2, direction -1 gives 4096 + 256 + 128 + 4 = 4484; direction +1 gives 4485.
int padInputId(int pad, const PadInput& input) {
  const int local = input.kind == PadInput::Kind::button
                        ? input.index
                        : padAxisOffset + input.index * 2 + (input.direction > 0 ? 1 : 0);
  return padIdBase + pad * padIdSpan + local;
}

// Integer division truncates toward zero, so without the first test ids 3841 to 4095 would count
// as pad 0's.
bool belongsToPad(int inputId, int pad) {
  return inputId >= padIdBase && (inputId - padIdBase) / padIdSpan == pad;
}

int modifierCount(const KeyInput& key) {
  return static_cast<int>(key.ctrl) + static_cast<int>(key.alt) + static_cast<int>(key.shift);
}

bool modifiersHeld(const KeyInput& key, KeyModifiers held) {
  return (!key.ctrl || held.ctrl) && (!key.alt || held.alt) && (!key.shift || held.shift);
}

// The port's own keys (fullscreen, pause, ...) are not "any key" for the game.
bool isAnyKey(const std::vector<Action>& actions) {
  return actions.empty() || std::any_of(actions.begin(), actions.end(), [](Action action) {
           return actionInfo(action).gameKeyUsage != 0;
         });
}

}  // namespace

// The most specific bindings win: Alt+Return, not Return, when Alt is held.
void InputRouter::keyDown(int scancode, KeyModifiers modifiers, ActionListener& listener) {
  // A key already down is ignored even when its press matched nothing, since an empty list is
  // stored too.
  if (keyActions_.contains(scancode)) return;
  std::vector<Action> matched;
  int best = -1;
  for (const ActionInfo& info : actionTable()) {
    for (const KeyInput& key : bindings_.keys[static_cast<std::size_t>(info.action)]) {
      if (key.scancode != scancode || !modifiersHeld(key, modifiers)) continue;
      // With Alt held, Return matches with 0 modifiers and Alt+Return with 1, so the latter
      // empties the list; bindings with equal counts share it.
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

void InputRouter::keyUp(int scancode, ActionListener& listener) {
  const auto found = keyActions_.find(scancode);
  if (found == keyActions_.end()) return;
  // Moved out first, because erase destroys the stored list.
  const std::vector<Action> actions = std::move(found->second);
  keyActions_.erase(found);
  for (Action action : actions) release(action, scancode, listener);
}

void InputRouter::padButton(int pad, int button, bool down, ActionListener& listener) {
  // The direction must be 1 even for a button, as the lookup compares whole PadInputs.
  const PadInput input{PadInput::Kind::button, button, 1};
  const std::vector<Action> actions = buttonActions(input);
  if (down && isAnyKey(actions)) listener.anyKeyPressed();
  const int id = padInputId(pad, input);
  for (Action action : actions) {
    down ? press(action, id, listener) : release(action, id, listener);
  }
}

std::vector<Action> InputRouter::buttonActions(const PadInput& input) const {
  std::vector<Action> actions;
  for (const ActionInfo& info : actionTable()) {
    const std::vector<PadInput>& bound = bindings_.pad[static_cast<std::size_t>(info.action)];
    if (std::find(bound.begin(), bound.end(), input) != bound.end()) actions.push_back(info.action);
  }
  return actions;
}

// A direction holds while the axis is beyond the dead zone that way.
void InputRouter::padAxis(int pad, int axis, double position, ActionListener& listener) {
  for (const ActionInfo& info : actionTable()) {
    for (const PadInput& bound : bindings_.pad[static_cast<std::size_t>(info.action)]) {
      if (bound.kind != PadInput::Kind::axis || bound.index != axis) continue;
      const int id = padInputId(pad, bound);
      // Each bound direction is tested on every move, so a stick jumping from -1 to +1 releases
      // one and presses the other without a reading at the centre.
      if (bound.direction * position > bindings_.deadZone) {
        press(info.action, id, listener);
      } else {
        release(info.action, id, listener);
      }
    }
  }
}

void InputRouter::padGone(int pad, ActionListener& listener) {
  for (Action action : held_.releaseWhere([&](int id) { return belongsToPad(id, pad); })) {
    listener.actionReleased(action);
  }
}

void InputRouter::releaseAll(ActionListener& listener) {
  // With the keys forgotten, a later keyUp does nothing and a key still down can count as a new
  // press.
  keyActions_.clear();
  for (Action action : held_.releaseWhere([](int) { return true; })) {
    listener.actionReleased(action);
  }
}

void InputRouter::press(Action action, int inputId, ActionListener& listener) {
  if (held_.press(action, inputId)) listener.actionPressed(action);
}

void InputRouter::release(Action action, int inputId, ActionListener& listener) {
  if (held_.release(action, inputId)) listener.actionReleased(action);
}

}  // namespace vex
