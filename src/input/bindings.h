// What the player's inputs do: the game's five keys and the program's own commands, bound to
// keyboard keys (by SDL scancode name) and to gamepad buttons and stick or trigger directions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/scancode_map.h"

namespace vex {

enum class Action : std::uint8_t {
  left,
  right,
  thrust,
  fire,
  end,
  fullscreen,
  screenshot,
  mute,
  pause,
  volumeDown,
  volumeUp,
  step,
  fastForward,
};
inline constexpr std::size_t actionCount = 13;

// A keyboard key by its position, with the modifiers that must be held with it.
struct KeyInput {
  int scancode = 0;  // SDL scancode (the USB HID usage number)
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool operator==(const KeyInput&) const = default;
};

// A gamepad button, or one direction of a stick axis or a trigger.
struct PadInput {
  enum class Kind : std::uint8_t { button, axis };
  Kind kind = Kind::button;
  int index = 0;      // SDL_GameControllerButton or SDL_GameControllerAxis
  int direction = 1;  // axes: +1 or -1
  bool operator==(const PadInput&) const = default;
};

struct InputBindings {
  std::array<std::vector<KeyInput>, actionCount> keys;
  std::array<std::vector<PadInput>, actionCount> pad;
  double deadZone = 0.25;  // of a stick's full travel, 0 to below 1
};

struct ActionInfo {
  Action action;
  std::string_view name;         // as the settings file names it
  int gameKeyUsage;              // the game's key whose set-1 bytes it sends; 0: a command
  std::string_view defaultKeys;  // binding names, comma-separated
  std::string_view defaultPad;
};

const std::array<ActionInfo, actionCount>& actionTable();
const ActionInfo& actionInfo(Action action);
std::optional<Action> actionNamed(std::string_view name);

// "Ctrl+F8", "Keypad 4", "Left": nullopt with *problem set for a name SDL does not know.
std::optional<KeyInput> parseKeyInput(std::string_view text, std::string* problem);
// "a", "start", "dpleft", "leftx-", "righttrigger".
std::optional<PadInput> parsePadInput(std::string_view text, std::string* problem);
std::string keyInputName(const KeyInput& input);
std::string padInputName(const PadInput& input);

// The names of a comma-separated default list, one by one.
std::vector<std::string> splitDefaultNames(std::string_view names);

InputBindings defaultBindings();

// One input bound where it would do two things at once: to two actions, or twice to one.
struct BindingClash {
  Action first;
  Action second;  // first again: listed twice in its list
  bool pad = false;
  std::string input;  // its name
};
// The first clash in the table's order; none in the defaults.
std::optional<BindingClash> findBindingClash(const InputBindings& bindings);

// What the game hears when the action is pressed or released: the original key's set-1 bytes;
// nothing for the program's own commands.
Set1Bytes actionBytes(Action action, bool pressed);

}  // namespace vex
