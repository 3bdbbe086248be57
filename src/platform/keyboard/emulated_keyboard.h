// The emulated keyboard controller: the data port holding the last byte sent and the BIOS
// type-ahead buffer that the game empties each frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/services.h"

namespace vex {

class EmulatedKeyboard : public KeyboardPort {
 public:
  static constexpr std::size_t typeAheadCapacity = 15;

  // A byte from the keyboard: the port now holds it; a make code is also stored as a
  // keystroke, unless the buffer is full (the BIOS drops it then, as it would with a beep).
  void send(std::uint8_t byte);

  std::uint8_t readScanCode() override;
  void flushKeyBuffer() override;

  std::uint8_t lastRead() const { return lastRead_; }
  std::size_t pendingKeystrokes() const { return typeAhead_.size(); }

 private:
  std::uint8_t port_ = 0;
  std::uint8_t lastRead_ = 0;
  std::deque<std::uint8_t> typeAhead_;
};

// True for a byte that is a key's make code (not a prefix, not a release).
bool isMakeCode(std::uint8_t byte);

}  // namespace vex
