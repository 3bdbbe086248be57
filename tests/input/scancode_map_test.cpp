/*
 * Checks the conversion of keys into set-1 scan codes, the bytes a PC keyboard sends on press and
 * release. Sample rows pin exact bytes, looked up first by HID usage and then by browser key code,
 * and both routes end in set1Bytes. The other tests sweep usages 0 to 255 for properties of the
 * table itself, such as the range of make codes, the absence of duplicates and the number of keys.
 * They rely on findSet1Key returning null for a usage that has no row.
 */
#include "input/scancode_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace vex {
namespace {

// Takes only the first count bytes, since the array may hold more room than the key needs. A count
// of zero gives an empty list, which is how the tables write a key that sends nothing.
std::vector<int> bytesOf(const Set1Bytes& b) {
  return std::vector<int>(b.bytes.begin(), b.bytes.begin() + b.count);
}

// One key event and its exact bytes. A release normally keeps any E0 prefix and sets the top bit
// of the last byte, so Left's E0 4B becomes E0 CB; keypad 4 uses the same 4B without the prefix.
// Print Screen sends two prefixed codes and releases them in reverse order. Pause sends its make
// and break together on the press, so its release is empty.
struct KeyCase {
  int hidUsage;
  const char* key;
  bool pressed;
  std::vector<int> bytes;
};

// HID usage numbers are SDL's scancodes: 0x50 Left, 0x5C keypad 4, and so on.
const KeyCase keyCases[] = {
    {0x50, "Left arrow", true, {0xE0, 0x4B}},
    {0x50, "Left arrow", false, {0xE0, 0xCB}},
    {0x4F, "Right arrow", true, {0xE0, 0x4D}},
    {0x4F, "Right arrow", false, {0xE0, 0xCD}},
    {0x52, "Up arrow", true, {0xE0, 0x48}},
    {0x52, "Up arrow", false, {0xE0, 0xC8}},
    {0x51, "Down arrow", true, {0xE0, 0x50}},
    {0x2C, "Space", true, {0x39}},
    {0x2C, "Space", false, {0xB9}},
    {0x29, "Esc", true, {0x01}},
    {0x29, "Esc", false, {0x81}},
    {0x5C, "Keypad 4", true, {0x4B}},
    {0x5C, "Keypad 4", false, {0xCB}},
    {0x5E, "Keypad 6", true, {0x4D}},
    {0x60, "Keypad 8", true, {0x48}},
    {0x5A, "Keypad 2", false, {0xD0}},
    {0x04, "A", true, {0x1E}},
    {0x1D, "Z", false, {0xAC}},
    {0x27, "0", true, {0x0B}},
    {0x28, "Enter", true, {0x1C}},
    {0x58, "Keypad Enter", true, {0xE0, 0x1C}},
    {0x54, "Keypad /", false, {0xE0, 0xB5}},
    {0x55, "Keypad *", true, {0x37}},
    {0xE0, "Left Ctrl", true, {0x1D}},
    {0xE4, "Right Ctrl", true, {0xE0, 0x1D}},
    {0xE2, "Left Alt", false, {0xB8}},
    {0xE6, "Right Alt", false, {0xE0, 0xB8}},
    {0xE1, "Left Shift", true, {0x2A}},
    {0xE5, "Right Shift", true, {0x36}},
    {0x49, "Insert", true, {0xE0, 0x52}},
    {0x4C, "Delete", false, {0xE0, 0xD3}},
    {0x4A, "Home", true, {0xE0, 0x47}},
    {0x4D, "End", true, {0xE0, 0x4F}},
    {0x4B, "Page Up", true, {0xE0, 0x49}},
    {0x4E, "Page Down", false, {0xE0, 0xD1}},
    {0x3A, "F1", true, {0x3B}},
    {0x43, "F10", true, {0x44}},
    {0x44, "F11", true, {0x57}},
    {0x45, "F12", false, {0xD8}},
    {0x53, "Num Lock", true, {0x45}},
    {0x39, "Caps Lock", true, {0x3A}},
    {0x64, "ISO backslash", true, {0x56}},
    {0xE3, "Left Windows", true, {0xE0, 0x5B}},
    {0x46, "Print Screen", true, {0xE0, 0x2A, 0xE0, 0x37}},
    {0x46, "Print Screen", false, {0xE0, 0xB7, 0xE0, 0xAA}},
    {0x48, "Pause", true, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    {0x48, "Pause", false, {}},
    {0x00, "no key", true, {}},
    {0x68, "F13, not on a PC keyboard", true, {}},
};

TEST(ScanCodeMap, SendsTheSet1BytesOfEachKey) {
  for (const KeyCase& c : keyCases) {
    EXPECT_EQ(bytesOf(set1Bytes(c.hidUsage, c.pressed)), c.bytes)
        << c.key << " (usage 0x" << std::hex << c.hidUsage << ") "
        << (c.pressed ? "pressed" : "released");
  }
}

TEST(ScanCodeMap, EveryKeyHasAMakeCodeBelow0x80AndItsReleaseAbove) {
  for (int usage = 0; usage < 256; ++usage) {
    const Set1Key* key = findSet1Key(usage);
    if (key == nullptr) continue;
    EXPECT_GT(key->make, 0) << key->name;
    // The top bit marks a release, so a make code that already had it could not be told from
    // another key's break code.
    EXPECT_LT(key->make, 0x80) << key->name;
    const Set1Bytes released = set1Bytes(usage, false);
    // The last-byte rule is checked for these two framings only. Pause releases with no bytes,
    // which would turn count - 1 into -1, and Print Screen's release ends in AA, the break of its
    // leading 2A.
    if (key->framing == Set1Framing::plain || key->framing == Set1Framing::extended) {
      EXPECT_EQ(released.bytes[static_cast<std::size_t>(released.count - 1)], key->make | 0x80)
          << key->name;
    }
  }
}

TEST(ScanCodeMap, NoTwoKeysSendTheSameCodes) {
  // The framing is part of the identity: Left and keypad 4 share make code 4B and differ only in
  // the E0 prefix.
  std::set<std::pair<int, Set1Framing>> seen;
  for (int usage = 0; usage < 256; ++usage) {
    const Set1Key* key = findSet1Key(usage);
    if (key == nullptr || usage == 0x32) continue;  // the ISO # key is the US backslash's place
    EXPECT_TRUE(seen.insert({key->make, key->framing}).second) << key->name;
  }
}

// The browser names keys by KeyboardEvent.code; the same rows answer, so both frontends send
// the same bytes for the same key.
struct WebKeyCase {
  const char* webCode;
  bool pressed;
  std::vector<int> bytes;
};

const WebKeyCase webKeyCases[] = {
    {"ArrowLeft", true, {0xE0, 0x4B}},
    {"ArrowRight", false, {0xE0, 0xCD}},
    {"ArrowUp", true, {0xE0, 0x48}},
    {"Space", true, {0x39}},
    {"Space", false, {0xB9}},
    {"Escape", true, {0x01}},
    {"Numpad4", true, {0x4B}},
    {"KeyA", true, {0x1E}},
    {"Digit0", false, {0x8B}},
    {"NumpadEnter", true, {0xE0, 0x1C}},
    {"ControlRight", true, {0xE0, 0x1D}},
    {"Backslash", true, {0x2B}},
    {"PrintScreen", true, {0xE0, 0x2A, 0xE0, 0x37}},
    {"Pause", true, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    {"F13", true, {}},
    {"", true, {}},
};

TEST(ScanCodeMap, SendsTheSameBytesForAWebKeyCode) {
  for (const WebKeyCase& c : webKeyCases) {
    // The lookup's result goes on unchecked, so a code with no row, such as F13 or the empty
    // string, must come out as no bytes.
    EXPECT_EQ(bytesOf(set1Bytes(findSet1KeyByWebCode(c.webCode), c.pressed)), c.bytes)
        << c.webCode << (c.pressed ? " pressed" : " released");
  }
}

TEST(ScanCodeMap, EachWebCodeNamesOneRow) {
  std::set<std::string_view> seen;
  int keys = 0;
  for (int usage = 0; usage < 256; ++usage) {
    const Set1Key* key = findSet1Key(usage);
    // Counted before rows without a web code are skipped, so the final comparison can tell how
    // many such rows there are.
    keys += key != nullptr ? 1 : 0;
    if (key == nullptr || key->webCode.empty()) continue;
    EXPECT_TRUE(seen.insert(key->webCode).second) << key->webCode;
    // Compares pointers: the search by code must lead back to this very row, not to one that
    // merely sends the same bytes.
    EXPECT_EQ(findSet1KeyByWebCode(key->webCode), key) << key->webCode;
  }
  // Every row but the ISO # key's, which browsers call Backslash.
  EXPECT_EQ(static_cast<int>(seen.size()), keys - 1);
}

TEST(ScanCodeMap, CoversTheWholeKeyboard) {
  int keys = 0;
  for (int usage = 0; usage < 256; ++usage) keys += findSet1Key(usage) != nullptr ? 1 : 0;
  EXPECT_GE(keys, 104);  // a 104-key board, plus the ISO and Japanese keys
}

}  // namespace
}  // namespace vex
