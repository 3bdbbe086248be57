/*
 * Turns a key position into the scan code set 1 bytes of its press or release. One constant table
 * holds a row per key; the two find functions search it by HID usage or by web code, and set1Bytes
 * builds the sequence from the row found, its framing choosing the shape. A key without a row
 * travels through as nullptr and ends as an empty sequence, so callers need no check of their own
 * in between. Nothing here keeps state, so a press and its release are built independently of each
 * other.
 */
#include "input/scancode_map.h"

namespace vex {
namespace {

using enum Set1Framing;

// The whole PC/AT keyboard. The cursor block and the keys added with the 101-key board carry
// the 0xE0 prefix; the numeric pad's arrows do not, so the game tells them apart from nothing.
// The ISO # key has no web code of its own: browsers report it as Backslash, whose codes it
// sends anyway.
//   hidUsage  name  webCode (KeyboardEvent.code)  make  framing
// clang-format off
constexpr Set1Key set1Keys[] = {
    {4,   "A",                "KeyA",           0x1E, plain},
    {5,   "B",                "KeyB",           0x30, plain},
    {6,   "C",                "KeyC",           0x2E, plain},
    {7,   "D",                "KeyD",           0x20, plain},
    {8,   "E",                "KeyE",           0x12, plain},
    {9,   "F",                "KeyF",           0x21, plain},
    {10,  "G",                "KeyG",           0x22, plain},
    {11,  "H",                "KeyH",           0x23, plain},
    {12,  "I",                "KeyI",           0x17, plain},
    {13,  "J",                "KeyJ",           0x24, plain},
    {14,  "K",                "KeyK",           0x25, plain},
    {15,  "L",                "KeyL",           0x26, plain},
    {16,  "M",                "KeyM",           0x32, plain},
    {17,  "N",                "KeyN",           0x31, plain},
    {18,  "O",                "KeyO",           0x18, plain},
    {19,  "P",                "KeyP",           0x19, plain},
    {20,  "Q",                "KeyQ",           0x10, plain},
    {21,  "R",                "KeyR",           0x13, plain},
    {22,  "S",                "KeyS",           0x1F, plain},
    {23,  "T",                "KeyT",           0x14, plain},
    {24,  "U",                "KeyU",           0x16, plain},
    {25,  "V",                "KeyV",           0x2F, plain},
    {26,  "W",                "KeyW",           0x11, plain},
    {27,  "X",                "KeyX",           0x2D, plain},
    {28,  "Y",                "KeyY",           0x15, plain},
    {29,  "Z",                "KeyZ",           0x2C, plain},
    {30,  "1",                "Digit1",         0x02, plain},
    {31,  "2",                "Digit2",         0x03, plain},
    {32,  "3",                "Digit3",         0x04, plain},
    {33,  "4",                "Digit4",         0x05, plain},
    {34,  "5",                "Digit5",         0x06, plain},
    {35,  "6",                "Digit6",         0x07, plain},
    {36,  "7",                "Digit7",         0x08, plain},
    {37,  "8",                "Digit8",         0x09, plain},
    {38,  "9",                "Digit9",         0x0A, plain},
    {39,  "0",                "Digit0",         0x0B, plain},
    {40,  "Enter",            "Enter",          0x1C, plain},
    {41,  "Esc",              "Escape",         0x01, plain},
    {42,  "Backspace",        "Backspace",      0x0E, plain},
    {43,  "Tab",              "Tab",            0x0F, plain},
    {44,  "Space",            "Space",          0x39, plain},
    {45,  "Minus",            "Minus",          0x0C, plain},
    {46,  "Equals",           "Equal",          0x0D, plain},
    {47,  "LeftBracket",      "BracketLeft",    0x1A, plain},
    {48,  "RightBracket",     "BracketRight",   0x1B, plain},
    {49,  "Backslash",        "Backslash",      0x2B, plain},
    {50,  "NonUsHash",        "",               0x2B, plain},
    {51,  "Semicolon",        "Semicolon",      0x27, plain},
    {52,  "Apostrophe",       "Quote",          0x28, plain},
    {53,  "Grave",            "Backquote",      0x29, plain},
    {54,  "Comma",            "Comma",          0x33, plain},
    {55,  "Period",           "Period",         0x34, plain},
    {56,  "Slash",            "Slash",          0x35, plain},
    {57,  "CapsLock",         "CapsLock",       0x3A, plain},
    {58,  "F1",               "F1",             0x3B, plain},
    {59,  "F2",               "F2",             0x3C, plain},
    {60,  "F3",               "F3",             0x3D, plain},
    {61,  "F4",               "F4",             0x3E, plain},
    {62,  "F5",               "F5",             0x3F, plain},
    {63,  "F6",               "F6",             0x40, plain},
    {64,  "F7",               "F7",             0x41, plain},
    {65,  "F8",               "F8",             0x42, plain},
    {66,  "F9",               "F9",             0x43, plain},
    {67,  "F10",              "F10",            0x44, plain},
    {68,  "F11",              "F11",            0x57, plain},
    {69,  "F12",              "F12",            0x58, plain},
    {70,  "PrintScreen",      "PrintScreen",    0x37, printScreen},
    {71,  "ScrollLock",       "ScrollLock",     0x46, plain},
    {72,  "Pause",            "Pause",          0x45, pause},
    {73,  "Insert",           "Insert",         0x52, extended},
    {74,  "Home",             "Home",           0x47, extended},
    {75,  "PageUp",           "PageUp",         0x49, extended},
    {76,  "Delete",           "Delete",         0x53, extended},
    {77,  "End",              "End",            0x4F, extended},
    {78,  "PageDown",         "PageDown",       0x51, extended},
    {79,  "Right",            "ArrowRight",     0x4D, extended},
    {80,  "Left",             "ArrowLeft",      0x4B, extended},
    {81,  "Down",             "ArrowDown",      0x50, extended},
    {82,  "Up",               "ArrowUp",        0x48, extended},
    {83,  "NumLock",          "NumLock",        0x45, plain},
    {84,  "KpDivide",         "NumpadDivide",   0x35, extended},
    {85,  "KpMultiply",       "NumpadMultiply", 0x37, plain},
    {86,  "KpMinus",          "NumpadSubtract", 0x4A, plain},
    {87,  "KpPlus",           "NumpadAdd",      0x4E, plain},
    {88,  "KpEnter",          "NumpadEnter",    0x1C, extended},
    {89,  "Kp1",              "Numpad1",        0x4F, plain},
    {90,  "Kp2",              "Numpad2",        0x50, plain},
    {91,  "Kp3",              "Numpad3",        0x51, plain},
    {92,  "Kp4",              "Numpad4",        0x4B, plain},
    {93,  "Kp5",              "Numpad5",        0x4C, plain},
    {94,  "Kp6",              "Numpad6",        0x4D, plain},
    {95,  "Kp7",              "Numpad7",        0x47, plain},
    {96,  "Kp8",              "Numpad8",        0x48, plain},
    {97,  "Kp9",              "Numpad9",        0x49, plain},
    {98,  "Kp0",              "Numpad0",        0x52, plain},
    {99,  "KpPeriod",         "NumpadDecimal",  0x53, plain},
    {100, "NonUsBackslash",   "IntlBackslash",  0x56, plain},
    {101, "Menu",             "ContextMenu",    0x5D, extended},
    {135, "Ro",               "IntlRo",         0x73, plain},
    {136, "KatakanaHiragana", "KanaMode",       0x70, plain},
    {137, "Yen",              "IntlYen",        0x7D, plain},
    {138, "Henkan",           "Convert",        0x79, plain},
    {139, "Muhenkan",         "NonConvert",     0x7B, plain},
    {224, "LeftCtrl",         "ControlLeft",    0x1D, plain},
    {225, "LeftShift",        "ShiftLeft",      0x2A, plain},
    {226, "LeftAlt",          "AltLeft",        0x38, plain},
    {227, "LeftWindows",      "MetaLeft",       0x5B, extended},
    {228, "RightCtrl",        "ControlRight",   0x1D, extended},
    {229, "RightShift",       "ShiftRight",     0x36, plain},
    {230, "RightAlt",         "AltRight",       0x38, extended},
    {231, "RightWindows",     "MetaRight",      0x5C, extended},
};
// clang-format on

constexpr std::uint8_t extendedPrefix = 0xE0;
// Set in a make code to form the release code, which works because the table's make codes are all
// below 0x80: A is 0x1E when pressed and 0x9E when released.
constexpr std::uint8_t breakBit = 0x80;

// Writes at count and then advances it, with no bounds check, so one sequence may take at most six
// appends. The longest built this way is Print Screen's, with four.
void append(Set1Bytes& out, std::uint8_t byte) {
  out.bytes[static_cast<std::size_t>(out.count++)] = byte;
}

// The prefix has to come first, since it changes the meaning of the byte after it: 0x1D alone is
// left Ctrl, 0xE0 0x1D is right Ctrl. It is repeated on release, where right Ctrl sends 0xE0 0x9D.
void appendExtended(Set1Bytes& out, std::uint8_t code) {
  append(out, extendedPrefix);
  append(out, code);
}

}  // namespace

// A linear search that returns a pointer into the constant table, so the row stays valid for the
// whole run and is not the caller's to free. The usages have gaps, 102 to 134 and 140 to 223 among
// them, which is why the table is searched and not indexed by usage.
const Set1Key* findSet1Key(int hidUsage) {
  for (const Set1Key& key : set1Keys) {
    if (key.hidUsage == hidUsage) return &key;
  }
  return nullptr;
}

const Set1Key* findSet1KeyByWebCode(std::string_view webCode) {
  // Rows for keys without a web code of their own leave that field empty, so an empty search text
  // would match such a row instead of meaning an unknown key.
  if (webCode.empty()) return nullptr;
  for (const Set1Key& key : set1Keys) {
    // The comparison is exact, case included: "KeyA" finds a row, "keya" does not.
    if (key.webCode == webCode) return &key;
  }
  return nullptr;
}

// An unknown usage needs no test here, because the nullptr from the search is handled by the
// overload it is passed to.
Set1Bytes set1Bytes(int hidUsage, bool pressed) {
  return set1Bytes(findSet1Key(hidUsage), pressed);
}

// Only plain and extended keys use the computed code; Print Screen and Pause spell their bytes
// out, so changing make in those two rows would not change what they send.
Set1Bytes set1Bytes(const Set1Key* key, bool pressed) {
  // Starts with all bytes zero and count 0. Bytes past count stay zero, which the defaulted
  // comparison relies on, as it compares the whole array and not just the part in use.
  Set1Bytes out;
  if (key == nullptr) return out;
  // The bitwise or is computed as int, hence the cast back to one byte. Right Alt's 0x38 stays
  // 0x38 on a press and becomes 0xB8 on a release.
  const auto code = static_cast<std::uint8_t>(pressed ? key->make : key->make | breakBit);
  switch (key->framing) {
    case plain:
      append(out, code);
      break;
    case extended:
      // This prefix is what separates keys sharing a make code: Enter sends 0x1C and the keypad's
      // Enter 0xE0 0x1C.
      appendExtended(out, code);
      break;
    case printScreen:
      // A fake left Shift wraps the key, as the 101-key board sends it without modifiers.
      if (pressed) {
        // The Shift goes down before the key, giving E0 2A E0 37.
        appendExtended(out, 0x2A);
        appendExtended(out, 0x37);
      } else {
        // The release undoes the press in reverse order, key first and Shift last. Each code is
        // its make with the top bit set: 0x37 becomes 0xB7 and 0x2A becomes 0xAA.
        appendExtended(out, 0xB7);
        appendExtended(out, 0xAA);
      }
      break;
    case pause:
      // Pause has no release code: its whole make and break are sent at the press.
      if (pressed) out = Set1Bytes{{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, 6};
      // On a release the sequence is still empty here, so a caller must accept a count of 0 for a
      // known key too, not only for an unknown one.
      break;
  }
  return out;
}

}  // namespace vex
