/*
 * Checks that key and gamepad names read into input values and are written back in one fixed
 * spelling, and that text which is no name gives a problem message instead. Both tables work
 * alike: the parser's optional result is compared first, then either the value is named again or
 * the refusal's wording is checked.
 */
#include "input/input_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "input/bindings.h"

namespace vex {
namespace {

struct KeyNameCase {
  const char* text;
  std::optional<KeyInput> input;
  const char* name;  // as messages spell it
};

TEST(InputNames, KeysByTheirNamesInAnyCaseWithModifiers) {
  // Modifiers may come in any order and case but are written back as Ctrl, Alt, Shift. The plus
  // sign joins them, yet "Keypad +" still reads as a single key; "+" and "Ctrl+" name no key.
  const KeyNameCase cases[] = {
      {"Left", KeyInput{80}, "Left"},
      {"left", KeyInput{80}, "Left"},
      {"Keypad 4", KeyInput{92}, "Keypad 4"},
      {"Return", KeyInput{40}, "Return"},
      {"Escape", KeyInput{41}, "Escape"},
      {"-", KeyInput{45}, "-"},
      {"Keypad +", KeyInput{87}, "Keypad +"},
      {"+", std::nullopt, ""},
      {"Ctrl+F8", KeyInput{65, true}, "Ctrl+F8"},
      {"shift+alt+ctrl+A", KeyInput{4, true, true, true}, "Ctrl+Alt+Shift+A"},
      {"Ctrl+", std::nullopt, ""},
      {"Lefty", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"Super+A", std::nullopt, ""},
  };
  for (const KeyNameCase& c : cases) {
    const Parsed<KeyInput> input = parseKeyInput(c.text);
    EXPECT_EQ(input.asOptional(), c.input) << c.text;
    if (input) {
      EXPECT_EQ(keyInputName(*input), c.name) << c.text;
    } else {
      EXPECT_EQ(input.problem(), "\"" + std::string(c.text) + "\" is not a key name");
    }
  }
}

struct PadNameCase {
  const char* text;
  std::optional<PadInput> input;
  const char* name;
};

TEST(InputNames, PadButtonsAndAxisDirections) {
  using enum PadInput::Kind;
  // A sign belongs after an axis name, so "a+" and "+leftx" are refused. A trigger given without
  // one reads as its positive direction and is written back with the plus.
  const PadNameCase cases[] = {
      {"a", PadInput{button, 0, 1}, "a"},
      {"START", PadInput{button, 6, 1}, "start"},
      {"dpleft", PadInput{button, 13, 1}, "dpleft"},
      {"touchpad", PadInput{button, 20, 1}, "touchpad"},
      {"leftx-", PadInput{axis, 0, -1}, "leftx-"},
      {"lefty+", PadInput{axis, 1, 1}, "lefty+"},
      {"righttrigger", PadInput{axis, 5, 1}, "righttrigger+"},
      {"a+", std::nullopt, ""},
      {"+leftx", std::nullopt, ""},
      {"-", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"trigger", std::nullopt, ""},
  };
  for (const PadNameCase& c : cases) {
    const Parsed<PadInput> input = parsePadInput(c.text);
    EXPECT_EQ(input.asOptional(), c.input) << c.text;
    if (input) {
      EXPECT_EQ(padInputName(*input), c.name) << c.text;
    } else {
      EXPECT_NE(input.problem().find("is not a gamepad button or axis"), std::string::npos)
          << c.text;
    }
  }
}

// The defaults are written in the names, so every one of them must read.
TEST(InputNames, EveryDefaultBindingReads) {
  for (const ActionInfo& info : actionTable()) {
    for (const std::string& name : splitDefaultNames(info.defaultKeys)) {
      const Parsed<KeyInput> key = parseKeyInput(name);
      // The streamed text is evaluated only when the check fails, so problem() is asked only of a
      // name that did not read.
      EXPECT_TRUE(key) << info.name << ": " << key.problem();
    }
    for (const std::string& name : splitDefaultNames(info.defaultPad)) {
      const Parsed<PadInput> pad = parsePadInput(name);
      EXPECT_TRUE(pad) << info.name << ": " << pad.problem();
    }
  }
}

}  // namespace
}  // namespace vex
