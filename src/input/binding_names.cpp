/*
 * Writes bindings out as JSON and takes changes to them back as lists of names. bindingsJson walks
 * the action table and puts each action's current inputs beside its defaults. rebind finds the
 * action and the table, then replaceList parses the names, tries them on a copy and checks that
 * copy for clashes before it replaces the caller's bindings. Problems travel back as text, and an
 * empty string means success.
 */
#include "input/binding_names.h"

#include <optional>
#include <vector>

namespace vex {
namespace {

// The names are printable ASCII; a quote or a backslash is the only thing to escape.
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

template <typename Names>
std::string jsonList(const Names& names) {
  std::string out = "[";
  for (const auto& name : names) {
    // A size above 1 means that a name already follows the bracket, so commas fall between names
    // and an empty list stays [].
    if (out.size() > 1) out += ',';
    out += jsonString(name);
  }
  out += ']';
  return out;
}

template <typename Input>
std::vector<std::string> namesOf(const std::vector<Input>& inputs,
                                 std::string (*nameOf)(const Input&)) {
  std::vector<std::string> names;
  for (const Input& input : inputs) names.push_back(nameOf(input));
  return names;
}

// The defaults as the names of their inputs, spelt as the bound ones are ("righttrigger+").
std::string actionJson(const InputBindings& bindings, const InputBindings& defaults,
                       const ActionInfo& info) {
  // The action's number is its index in both the key and the pad lists.
  const auto slot = static_cast<std::size_t>(info.action);
  // Built by appending: GCC 12 sees overlapping copies in chains of string "+".
  std::string out = "{\"name\":";
  out += jsonString(info.name);
  out += info.gameKeyUsage != 0 ? ",\"game\":true" : ",\"game\":false";
  out += ",\"keys\":";
  out += jsonList(namesOf<KeyInput>(bindings.keys[slot], keyInputName));
  out += ",\"defaultKeys\":";
  out += jsonList(namesOf<KeyInput>(defaults.keys[slot], keyInputName));
  out += ",\"pad\":";
  out += jsonList(namesOf<PadInput>(bindings.pad[slot], padInputName));
  out += ",\"defaultPad\":";
  out += jsonList(namesOf<PadInput>(defaults.pad[slot], padInputName));
  out += '}';
  return out;
}

std::optional<Action> actionNamed(std::string_view name) {
  for (const ActionInfo& info : actionTable()) {
    if (info.name == name) return info.action;
  }
  return std::nullopt;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Empty lines are skipped, so "a\n\nb" gives a and b. Without a final newline end is npos, and
    // substr then takes all that is left. The views point into the caller's text.
    if (end != 0) out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

template <typename Input>
Parsed<std::vector<Input>> parseAll(std::string_view names,
                                    Parsed<Input> (*parse)(std::string_view)) {
  std::vector<Input> inputs;
  for (const std::string_view name : lines(names)) {
    Parsed<Input> input = parse(name);
    // The first name that does not parse refuses the whole list, and the names after it are not
    // looked at.
    if (!input) return input.refusal();
    inputs.push_back(*input);
  }
  return inputs;
}

// Into a copy, so a refused list leaves the bindings as they were.
template <typename Input>
std::string replaceList(InputBindings& bindings,
                        std::array<std::vector<Input>, actionCount> InputBindings::*lists,
                        Action action, std::string_view names,
                        Parsed<Input> (*parse)(std::string_view)) {
  Parsed<std::vector<Input>> inputs = parseAll<Input>(names, parse);
  if (!inputs) return inputs.problem();
  InputBindings changed = bindings;
  (changed.*lists)[static_cast<std::size_t>(action)] = std::move(*inputs);
  // The check covers the whole copy, because a new input may already belong to another action. An
  // empty list of names adds nothing that could clash and simply unbinds the action.
  if (const std::optional<BindingClash> clash = findBindingClash(changed)) {
    // The action at the far end of the clash, or this same action when it lists an input twice.
    // One end is the changed action as long as the bindings had no clash before the change.
    const auto other =
        static_cast<std::size_t>(clash->first == action ? clash->second : clash->first);
    // Lets the message say that the other action holds the input by default, which a player who
    // never set that action could not otherwise know.
    const bool byDefault = (changed.*lists)[other] == (defaultBindings().*lists)[other];
    return clashProblem(*clash, action, byDefault);
  }
  bindings = std::move(changed);
  return {};
}

}  // namespace

std::string bindingsJson(const InputBindings& bindings) {
  std::string out = "{\"deadZone\":";
  out += std::to_string(bindings.deadZone);
  out += ",\"actions\":[";
  const InputBindings defaults = defaultBindings();
  // Empty before the first action and a comma from then on, so the array has no trailing comma.
  const char* separator = "";
  for (const ActionInfo& info : actionTable()) {
    out += separator;
    out += actionJson(bindings, defaults, info);
    separator = ",";
  }
  out += "]}";
  return out;
}

std::string rebind(InputBindings& bindings, std::string_view table, std::string_view action,
                   std::string_view names) {
  const std::string place = std::string(table) + "." + std::string(action) + ": ";
  // Action names must match exactly, case included, while the names of inputs are read in any
  // case.
  const std::optional<Action> bound = actionNamed(action);
  if (!bound) return place + "no such action";
  std::string problem;
  if (table == "keys") {
    problem = replaceList<KeyInput>(bindings, &InputBindings::keys, *bound, names, parseKeyInput);
  } else if (table == "gamepad") {
    problem = replaceList<PadInput>(bindings, &InputBindings::pad, *bound, names, parsePadInput);
  } else {
    return place + "no such table";
  }
  // The place is put in front of a real problem only, since a prefix on an empty text would read
  // as a failure.
  return problem.empty() ? problem : place + problem;
}

}  // namespace vex
