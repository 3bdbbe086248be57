#include "platform/keyboard/emulated_keyboard.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

TEST(EmulatedKeyboard, ThePortHoldsTheLastByteUntilTheNext) {
  EmulatedKeyboard keyboard;
  EXPECT_EQ(keyboard.readScanCode(), 0);
  keyboard.send(0xE0);
  keyboard.send(0x4B);
  EXPECT_EQ(keyboard.readScanCode(), 0x4B);
  keyboard.flushKeyBuffer();
  EXPECT_EQ(keyboard.readScanCode(), 0x4B);  // a held key reads again every frame
  keyboard.send(0x39);
  keyboard.send(0xB9);
  EXPECT_EQ(keyboard.readScanCode(), 0xB9);  // only the release of a tap is seen
  EXPECT_EQ(keyboard.lastRead(), 0xB9);
}

}  // namespace
}  // namespace vex
