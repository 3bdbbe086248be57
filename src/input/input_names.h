// The device inputs a binding names: a keyboard key by its position (with modifiers) and a
// gamepad button or axis direction, read from and written as the settings file's names, which
// are SDL's (scancode names; the game controller's button and axis names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/parsed.h"

namespace vex {

// A keyboard key by its position, with the modifiers that must be held with it.
struct KeyInput {
  int scancode = 0;  // the USB HID usage number, which SDL's scancodes are
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool operator==(const KeyInput&) const = default;
};

// A gamepad button, or one direction of a stick axis or a trigger.
struct PadInput {
  enum class Kind : std::uint8_t { button, axis };
  Kind kind = Kind::button;
  int index = 0;      // in the name tables' order, which is SDL's game controller numbering
  int direction = 1;  // axes: +1 or -1
  bool operator==(const PadInput&) const = default;
};

// Left Ctrl to right Windows: keys that are modifiers of the others, not bindable with them.
inline bool isModifierKey(int scancode) { return scancode >= 224 && scancode <= 231; }

// "Ctrl+F8", "Keypad 4", "Left" (any case): nullopt with *problem set for an unknown name.
Parsed<KeyInput> parseKeyInput(std::string_view text);
// "a", "start", "dpleft", "leftx-", "righttrigger".
Parsed<PadInput> parsePadInput(std::string_view text);
// The names as the tables spell them, for messages.
std::string keyInputName(const KeyInput& input);
std::string padInputName(const PadInput& input);

}  // namespace vex
