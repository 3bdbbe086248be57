// What the player's inputs do, for every frontend: the game's five keys and the port's own
// actions, bound to keyboard keys and to gamepad buttons and stick or trigger directions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/input_names.h"
#include "input/scancode_map.h"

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

struct InputBindings {
  std::array<std::vector<KeyInput>, actionCount> keys;
  std::array<std::vector<PadInput>, actionCount> pad;
  double deadZone = 0.25;  // of a stick's full travel, 0 to below 1
};

struct ActionInfo {
  Action action;
  std::string_view name;         // as the settings file names it
  int gameKeyUsage;              // the game's key whose set-1 bytes it sends; 0: a port action
  std::string_view defaultKeys;  // binding names, comma-separated
  std::string_view defaultPad;
};

const std::array<ActionInfo, actionCount>& actionTable();
const ActionInfo& actionInfo(Action action);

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
// Why the clash is refused, blaming the action bound last; "(by default)" when the other one's
// list is its default: "\"Space\" is bound to fire too; bind it to one of them".
std::string clashProblem(const BindingClash& clash, Action blamed, bool otherByDefault);

// What the game hears when the action is pressed or released: the original key's set-1 bytes;
// nothing for the port's own actions.
Set1Bytes actionBytes(Action action, bool pressed);

}  // namespace vex
