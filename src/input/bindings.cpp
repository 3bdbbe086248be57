/*
 * Keeps the table of actions with their default inputs and decides when two bindings conflict.
 * defaultBindings turns the table's names into inputs through the same parsers that read a
 * player's names. findBindingClash searches the keyboard lists and then the gamepad lists, and
 * clashProblem words what it finds. Throughout, an action's number serves as its index, so the
 * table's rows, the lists and the enum must keep one order.
 */
#include "input/bindings.h"

#include <algorithm>

#include "platform/quoted_text.h"

namespace vex {
namespace {

// The game's keys send the bytes of the original keys; the numeric pad's arrows are bound too,
// as they always worked.
//   action                name           game key  keyboard                     gamepad
// clang-format off
constexpr std::array<ActionInfo, actionCount> actions{{
    {Action::left,        "left",         80, "Left,Keypad 4",              "dpleft,leftx-"},
    {Action::right,       "right",        79, "Right,Keypad 6",             "dpright,leftx+"},
    {Action::thrust,      "thrust",       82, "Up,Keypad 8",                "dpup,lefty-,righttrigger"},
    {Action::fire,        "fire",         44, "Space",                      "a"},
    {Action::end,         "end",          41, "Escape",                     "start,back"},
    {Action::fullscreen,  "fullscreen",   0,  "Alt+Return,F11",             ""},
    {Action::screenshot,  "screenshot",   0,  "F12",                        ""},
    {Action::mute,        "mute",         0,  "Ctrl+F8",                    ""},
    {Action::pause,       "pause",        0,  "Pause,P",                    ""},
    {Action::volumeDown,  "volume-down",  0,  "-,Keypad -",                 ""},
    {Action::volumeUp,    "volume-up",    0,  "=,Keypad +",                 ""},
    {Action::step,        "step",         0,  "Right",                      ""},
    {Action::fastForward, "fast-forward", 0,  "Tab",                        ""},
}};
// clang-format on

bool isViewerKey(Action action) { return action == Action::step || action == Action::fastForward; }

// The replay viewer's keys are heard only in a replay, where the game's keys other than Esc are
// not: those may share an input (Right turns, and steps a replay).
bool mayShare(Action a, Action b) {
  // Esc is left out because it is heard in a replay too, so it may not share an input with a
  // viewer key.
  const auto playOnly = [](Action action) {
    return actionInfo(action).gameKeyUsage != 0 && action != Action::end;
  };
  // One side must be a viewer key and the other a game key used in play. Step and right may both
  // have Right, but step and fast-forward may not share a key, and neither may step and pause.
  return (isViewerKey(a) && playOnly(b)) || (isViewerKey(b) && playOnly(a));
}

// Compares each input with the rest of its own list and then with the lists of later actions.
// Earlier actions need no second look, as their own turn has already compared them with this one,
// so a pair is reported with the lower action first.
template <typename Input>
std::optional<BindingClash> clashAmong(const std::array<std::vector<Input>, actionCount>& lists,
                                       std::string (*nameOf)(const Input&)) {
  for (std::size_t a = 0; a < actionCount; ++a) {
    const auto first = static_cast<Action>(a);
    for (auto input = lists[a].begin(); input != lists[a].end(); ++input) {
      // The search starts one past the input itself, which would otherwise be found as its own
      // duplicate.
      if (std::find(input + 1, lists[a].end(), *input) != lists[a].end()) {
        return BindingClash{first, first, false, nameOf(*input)};
      }
      for (std::size_t b = a + 1; b < actionCount; ++b) {
        const auto second = static_cast<Action>(b);
        if (mayShare(first, second) ||
            std::find(lists[b].begin(), lists[b].end(), *input) == lists[b].end()) {
          continue;
        }
        return BindingClash{first, second, false, nameOf(*input)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

const std::array<ActionInfo, actionCount>& actionTable() { return actions; }

// Indexes the table directly, so a new action needs its row at the same position as its place in
// the enum.
const ActionInfo& actionInfo(Action action) { return actions[static_cast<std::size_t>(action)]; }

// "Left,Keypad 4" gives Left and Keypad 4, and an empty text gives no names. Every comma
// separates, so a key whose own name holds a comma cannot stand in a default list.
std::vector<std::string> splitDefaultNames(std::string_view names) {
  std::vector<std::string> out;
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    out.emplace_back(names.substr(0, comma));
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return out;
}

InputBindings defaultBindings() {
  InputBindings bindings;
  for (const ActionInfo& info : actions) {
    const auto slot = static_cast<std::size_t>(info.action);
    for (const std::string& name : splitDefaultNames(info.defaultKeys)) {
      // A name that does not parse is left out without a word, so a misspelt default shows up as a
      // missing binding and not as an error.
      if (auto key = parseKeyInput(name)) bindings.keys[slot].push_back(*key);
    }
    for (const std::string& name : splitDefaultNames(info.defaultPad)) {
      if (auto pad = parsePadInput(name)) bindings.pad[slot].push_back(*pad);
    }
  }
  return bindings;
}

std::optional<BindingClash> findBindingClash(const InputBindings& bindings) {
  if (auto clash = clashAmong<KeyInput>(bindings.keys, keyInputName)) return clash;
  // Reached only when the keyboard has no clash, so a keyboard clash hides one on the gamepad. The
  // shared search leaves pad false, and it is set here.
  std::optional<BindingClash> clash = clashAmong<PadInput>(bindings.pad, padInputName);
  if (clash) clash->pad = true;
  return clash;
}

std::string clashProblem(const BindingClash& clash, Action blamed, bool otherByDefault) {
  // With fire and thrust clashing and thrust blamed, the text names fire. When both ends are the
  // same action there is no other one to name, and the next test words that case.
  const Action other = blamed == clash.first ? clash.second : clash.first;
  std::string problem = quotedText(clash.input);
  if (clash.first == clash.second) return problem + " is listed twice";
  return problem + " is bound to " + std::string(actionInfo(other).name) + " too" +
         (otherByDefault ? " (by default)" : "") + "; bind it to one of them";
}

Set1Bytes actionBytes(Action action, bool pressed) {
  const int usage = actionInfo(action).gameKeyUsage;
  // A usage of 0 marks a port action, which yields a default-made value instead of a lookup.
  return usage != 0 ? set1Bytes(usage, pressed) : Set1Bytes{};
}

}  // namespace vex
