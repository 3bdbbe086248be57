// The emulated keyboard controller: its data port, holding the last byte the keyboard sent.
#include "platform/keyboard/emulated_keyboard.h"

namespace vex {

std::uint8_t EmulatedKeyboard::readScanCode() {
  lastRead_ = port_;
  return port_;
}

}  // namespace vex
