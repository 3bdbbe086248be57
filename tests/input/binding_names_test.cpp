/*
 * Checks the two ways bindings cross into text: bindingsJson writes a whole InputBindings out as
 * JSON, and rebind takes a newline-separated list of names for one action and answers with an
 * empty string or a one-line refusal. Each test works on its own copy of defaultBindings, so a
 * rebinding made in one never reaches another. The JSON also serves as the probe for rebind:
 * comparing its text with that of the defaults shows whether a refused list left anything behind.
 */
#include "input/binding_names.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace vex {
namespace {

using Names = std::vector<std::string>;

// The export covers every action once, in the table's order, and its names read back as the
// inputs bound.
TEST(BindingNames, TheJsonHoldsEveryActionOnceWithNamesThatReadBack) {
  const InputBindings bindings = defaultBindings();
  const nlohmann::json json = nlohmann::json::parse(bindingsJson(bindings));
  EXPECT_DOUBLE_EQ(json.at("deadZone").get<double>(), bindings.deadZone);
  ASSERT_EQ(json.at("actions").size(), actionCount);
  std::set<std::string> seen;
  // One index walks the JSON list, the action table and both binding arrays, so an entry out of
  // table order fails on its name.
  for (std::size_t a = 0; a < actionCount; ++a) {
    const nlohmann::json& entry = json.at("actions")[a];
    const ActionInfo& info = actionTable()[a];
    const std::string name = entry.at("name").get<std::string>();
    EXPECT_EQ(name, info.name);
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(entry.at("game").get<bool>(), info.gameKeyUsage != 0) << name;
    // Current and default lists match only because nothing has been rebound yet.
    EXPECT_EQ(entry.at("keys"), entry.at("defaultKeys")) << name;
    EXPECT_EQ(entry.at("pad"), entry.at("defaultPad")) << name;
    std::vector<KeyInput> keys;
    for (const std::string& key : entry.at("keys").get<Names>())
      keys.push_back(*parseKeyInput(key));
    std::vector<PadInput> pad;
    for (const std::string& input : entry.at("pad").get<Names>())
      pad.push_back(*parsePadInput(input));
    EXPECT_EQ(keys, bindings.keys[a]) << name;
    EXPECT_EQ(pad, bindings.pad[a]) << name;
  }
}

TEST(BindingNames, NamesNeedingEscapesStayValidJson) {
  InputBindings bindings = defaultBindings();
  // The list splits into a backslash, which is a key name, and Keypad ", which is not, so the
  // whole list is refused. The message quotes the name as given, hence the two quote marks in a
  // row.
  ASSERT_EQ(rebind(bindings, "keys", "screenshot", "\\\nKeypad \""),
            "keys.screenshot: \"Keypad \"\" is not a key name");
  ASSERT_EQ(rebind(bindings, "keys", "screenshot", "\\"), "");
  const nlohmann::json json = nlohmann::json::parse(bindingsJson(bindings));
  // Row 6 is screenshot's place in the action table.
  EXPECT_EQ(json.at("actions")[6].at("keys"), nlohmann::json(Names{"\\"}));
}

struct RebindCase {
  const char* what;
  const char* table;
  const char* action;
  const char* names;    // one a line
  const char* problem;  // empty: taken
};

// A list is taken whole or not at all, with the settings file's wording of the refusal.
TEST(BindingNames, RebindTakesAListOrRefusesItAsTheSettingsFileDoes) {
  // Names are compared after reading, so "f" repeats "F" and the message spells it "F". Space may
  // serve both step and fire because only one of them is a game key, while Up may not serve both
  // fire and thrust. An empty list is taken and leaves the action with no key.
  const RebindCase cases[] = {
      {"a free key", "keys", "fire", "F\nReturn", ""},
      {"none", "keys", "fire", "", ""},
      {"a pad button", "gamepad", "fire", "x\nlefttrigger", ""},
      {"a viewer key shared with a game key", "keys", "step", "Space", ""},
      {"a key of another action", "keys", "fire", "Up",
       "keys.fire: \"Up\" is bound to thrust too (by default); bind it to one of them"},
      {"a key of an earlier action", "keys", "thrust", "Left",
       "keys.thrust: \"Left\" is bound to left too (by default); bind it to one of them"},
      {"a key listed twice", "keys", "fire", "F\nf", "keys.fire: \"F\" is listed twice"},
      {"a button of another action", "gamepad", "fire", "start",
       "gamepad.fire: \"start\" is bound to end too (by default); bind it to one of them"},
      {"an unknown key", "keys", "fire", "Spacebar", "keys.fire: \"Spacebar\" is not a key name"},
      {"an unknown button", "gamepad", "fire", "z",
       "gamepad.fire: \"z\" is not a gamepad button or axis"},
      {"an unknown action", "keys", "jump", "J", "keys.jump: no such action"},
      {"an unknown table", "mouse", "fire", "J", "mouse.fire: no such table"},
  };
  for (const RebindCase& c : cases) {
    InputBindings bindings = defaultBindings();
    EXPECT_EQ(rebind(bindings, c.table, c.action, c.names), c.problem) << c.what;
    if (*c.problem != '\0') {
      EXPECT_EQ(bindingsJson(bindings), bindingsJson(defaultBindings())) << c.what << ": untouched";
    }
  }
}

TEST(BindingNames, ARebindingShowsInTheJsonAndAClashWithItIsNotByDefault) {
  InputBindings bindings = defaultBindings();
  ASSERT_EQ(rebind(bindings, "keys", "fire", "ctrl+f"), "");
  const nlohmann::json json = nlohmann::json::parse(bindingsJson(bindings));
  // Row 3 is fire. What was given as "ctrl+f" comes back in the standard spelling, while
  // defaultKeys keeps Space.
  EXPECT_EQ(json.at("actions")[3].at("keys"), nlohmann::json(Names{"Ctrl+F"}));
  EXPECT_EQ(json.at("actions")[3].at("defaultKeys"), nlohmann::json(Names{"Space"}));
  // Fire holds Ctrl+F through the rebinding above, so the refusal must drop the "(by default)"
  // that clashes with untouched bindings carry.
  EXPECT_EQ(rebind(bindings, "keys", "thrust", "Ctrl+F"),
            "keys.thrust: \"Ctrl+F\" is bound to fire too; bind it to one of them");
}

}  // namespace
}  // namespace vex
