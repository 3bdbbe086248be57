// The game's only input: one scan code a frame turned into the key flags and the end of play.
#include "driver/state/keyboard.h"

#include <algorithm>

namespace vex {
namespace {

void applyChange(std::int16_t& field, FlagChange change) {
  if (change != FlagChange::keep) field = static_cast<std::int16_t>(change);
}

}  // namespace

const KeyRow* findKeyRow(std::uint8_t code) {
  const auto* row = std::find_if(keyTable.begin(), keyTable.end(), [code](const KeyRow& candidate) {
    return candidate.code == code;
  });
  return row == keyTable.end() ? nullptr : row;
}

void applyScanCode(GameState& state, std::uint8_t code) {
  const KeyRow* row = findKeyRow(code);
  if (row == nullptr) return;
  applyChange(state.keyLeft, row->left);
  applyChange(state.keyRight, row->right);
  applyChange(state.keyThrust, row->thrust);
  applyChange(state.keyFire, row->fire);
  applyChange(state.runState, row->run);
}

void pollKeyboard(Game& game) {
  KeyboardPort& port = game.platform.keyboard;
  applyScanCode(game.state, port.readScanCode());
  // Keystrokes stored meanwhile are never read; the buffer is kept from filling up.
  port.flushKeyBuffer();
}

}  // namespace vex
