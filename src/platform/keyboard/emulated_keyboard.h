// The emulated keyboard controller: its data port, holding the last byte the keyboard sent.
#pragma once

#include <cstdint>

#include "platform/services.h"

namespace vex {

class EmulatedKeyboard : public KeyboardPort {
 public:
  // A byte from the keyboard: the port now holds it.
  void send(std::uint8_t byte) { port_ = byte; }

  std::uint8_t readScanCode() override;
  // Nothing to discard: no keystroke is kept, for the game never reads one and would empty the
  // buffer every frame anyway.
  void flushKeyBuffer() override {}

  std::uint8_t lastRead() const { return lastRead_; }

 private:
  std::uint8_t port_ = 0;
  std::uint8_t lastRead_ = 0;
};

}  // namespace vex
