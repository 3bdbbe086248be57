// The one keyboard map of every frontend: physical key positions, named by their USB HID usage
// numbers (which SDL's scancodes are) and by their web KeyboardEvent.code, to the PC
// keyboard's scan code set 1, as the keyboard controller would send them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vex {

// How a key's codes are framed on the wire.
enum class Set1Framing : std::uint8_t {
  plain,        // make, make | 0x80
  extended,     // 0xE0 make, 0xE0 make | 0x80
  printScreen,  // E0 2A E0 37, E0 B7 E0 AA
  pause,        // E1 1D 45 E1 9D C5 on press, nothing on release
};

struct Set1Key {
  int hidUsage;
  std::string_view name;
  std::string_view webCode;  // empty when browsers report the key under another row's code
  std::uint8_t make;
  Set1Framing framing;
};

// The bytes one key event sends, in order; at most six.
struct Set1Bytes {
  std::array<std::uint8_t, 6> bytes{};
  int count = 0;
  bool operator==(const Set1Bytes&) const = default;
};

// The row for a key position, or nullptr for a key the PC keyboard does not have.
const Set1Key* findSet1Key(int hidUsage);
const Set1Key* findSet1KeyByWebCode(std::string_view webCode);

// What pressing (or releasing) the key sends; empty for unknown keys (nullptr).
Set1Bytes set1Bytes(const Set1Key* key, bool pressed);
Set1Bytes set1Bytes(int hidUsage, bool pressed);

}  // namespace vex
