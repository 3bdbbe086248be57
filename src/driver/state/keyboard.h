// The game's only input: one scan code a frame turned into the key flags and the end of play.
#pragma once

#include <array>
#include <cstdint>

#include "driver/state/game.h"

namespace vex {

// What a scan code does to one field: leave it, or store 0 or 1 in it.
enum class FlagChange : std::int8_t { keep = -1, clear = 0, set = 1 };

struct KeyRow {
  std::uint8_t code;
  FlagChange left;
  FlagChange right;
  FlagChange thrust;
  FlagChange fire;
  FlagChange run;
};

// The release of Left and the press of Space reach further than their keys would suggest; both
// are kept as the game always had them. Esc's release (0x81) and the 0xE0 prefix match no row.
// clang-format off
inline constexpr std::array<KeyRow, 9> keyTable = [] {
  using enum FlagChange;
  return std::array<KeyRow, 9>{{
      // code  keyLeft keyRight keyThrust keyFire runState
      {0x4B, set, clear, keep, keep, keep},      // Left pressed
      {0xCB, clear, clear, clear, clear, keep},  // Left released
      {0x48, keep, keep, set, keep, keep},       // Up pressed
      {0xC8, keep, keep, clear, keep, keep},     // Up released
      {0x4D, clear, set, keep, keep, keep},      // Right pressed
      {0xCD, clear, clear, keep, keep, keep},    // Right released
      {0x39, clear, clear, clear, set, keep},    // Space pressed
      {0xB9, clear, clear, clear, clear, keep},  // Space released
      {0x01, keep, keep, keep, keep, clear},     // Esc pressed
  }};
}();
// clang-format on

// The row a code matches, or nullptr for a code that changes nothing.
const KeyRow* findKeyRow(std::uint8_t code);

// Applies one scan code's row to the flags and run state.
void applyScanCode(GameState& state, std::uint8_t code);

// Reads one code from the port, applies it, then empties the type-ahead buffer.
void pollKeyboard(Game& game);

}  // namespace vex
