#include "platform/keyboard/emulated_keyboard.h"

namespace vex {

bool isMakeCode(std::uint8_t byte) { return byte != 0 && byte < 0x80; }

void EmulatedKeyboard::send(std::uint8_t byte) {
  port_ = byte;
  const bool prefix = byte == 0xE0 || byte == 0xE1;
  // A keystroke is the make code, whether or not a prefix came first.
  if (!prefix && isMakeCode(byte) && typeAhead_.size() < typeAheadCapacity) {
    typeAhead_.push_back(byte);
  }
}

std::uint8_t EmulatedKeyboard::readScanCode() {
  lastRead_ = port_;
  return port_;
}

void EmulatedKeyboard::flushKeyBuffer() { typeAhead_.clear(); }

}  // namespace vex
