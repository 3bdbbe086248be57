/*
 * Drives an InputRouter with key, pad button and axis events and checks what reaches its
 * PortListener: scan code bytes for the game's keys, named actions for the port's own, and a count
 * of presses that serve as "any key". The router remembers what is held between calls, so the
 * order of calls within a test matters. HeardByPort logs bytes and actions in one list, which
 * makes their relative order checkable.
 */
#include "input/input_router.h"
#include "input/port_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vex {
namespace {

// USB HID usages of the keys the cases press.
constexpr int keyA = 4;
constexpr int keyP = 19;
constexpr int keyEnter = 40;
constexpr int keyEsc = 41;
constexpr int keyTab = 43;
constexpr int keySpace = 44;
constexpr int keyF8 = 65;
constexpr int keyF11 = 68;
constexpr int keyRight = 79;
constexpr int keyLeft = 80;
constexpr int keyKeypad4 = 92;
constexpr int keyLeftShift = 225;
// Gamepad buttons and axes in the name tables' order.
constexpr int buttonA = 0;
constexpr int buttonX = 2;
constexpr int axisLeftX = 0;

// What a port heard, in order: "bytes E0 4B", "+pause", "-pause"; and the "any key" presses.
class HeardByPort : public PortListener {
 public:
  // Each byte becomes two hex digits, high half first: for 0x4B, byte >> 4 is 4 and byte & 15 is
  // 11, the digit B.
  void gameKeyBytes(std::span<const std::uint8_t> bytes) override {
    std::string entry = "bytes";
    for (std::uint8_t byte : bytes) {
      static constexpr char digits[] = "0123456789ABCDEF";
      entry += ' ';
      entry += digits[byte >> 4];
      entry += digits[byte & 15];
    }
    heard.push_back(entry);
  }
  void portAction(Action action, bool pressed) override {
    heard.push_back((pressed ? "+" : "-") + std::string(actionInfo(action).name));
  }
  void anyKeyPressed() override { ++anyKeys; }
  // Hands over the log and leaves it empty, so the next step is compared alone. It does not reset
  // anyKeys, which counts over the listener's whole life.
  std::vector<std::string> take() { return std::exchange(heard, {}); }
  std::vector<std::string> heard;
  int anyKeys = 0;
};

struct KeyCase {
  const char* what;
  int key;
  KeyModifiers modifiers;
  std::vector<std::string> heard;  // press, then release
  // True for keys the game hears and for keys bound to nothing; false for keys that only the port
  // acts on and for a modifier alone.
  bool anyKey;
};

// The game hears exactly its keys' set-1 bytes; the port's own keys reach the port only; a key
// bound to nothing reaches neither.
TEST(InputRouter, DefaultKeysReachTheGameOrThePort) {
  // The keypad's 4 must send the Left arrow's bytes, not its own, because both are bound to the
  // same action. An extra Ctrl does not stop a game key, but the port's Ctrl+F8 and Alt+Return
  // need their modifier. A release is the make code with the top bit set, so 4B becomes CB.
  const KeyCase cases[] = {
      {"Left", keyLeft, {}, {"bytes E0 4B", "bytes E0 CB"}, true},
      {"Keypad 4", keyKeypad4, {}, {"bytes E0 4B", "bytes E0 CB"}, true},
      {"Ctrl+Left", keyLeft, {true, false, false}, {"bytes E0 4B", "bytes E0 CB"}, true},
      {"Right, a viewer key too",
       keyRight,
       {},
       {"bytes E0 4D", "+step", "bytes E0 CD", "-step"},
       true},
      {"Space", keySpace, {}, {"bytes 39", "bytes B9"}, true},
      {"Esc", keyEsc, {}, {"bytes 01", "bytes 81"}, true},
      {"A, bound to nothing", keyA, {}, {}, true},
      {"Return without Alt", keyEnter, {}, {}, true},
      {"Alt+Return", keyEnter, {false, true, false}, {"+fullscreen", "-fullscreen"}, false},
      {"F11", keyF11, {}, {"+fullscreen", "-fullscreen"}, false},
      {"Ctrl+F8", keyF8, {true, false, false}, {"+mute", "-mute"}, false},
      {"F8 without Ctrl", keyF8, {}, {}, true},
      {"P", keyP, {}, {"+pause", "-pause"}, false},
      {"Tab", keyTab, {}, {"+fast-forward", "-fast-forward"}, false},
      {"a modifier alone", keyLeftShift, {false, false, true}, {}, false},
  };
  for (const KeyCase& c : cases) {
    InputRouter router(defaultBindings());
    HeardByPort port;
    router.keyDown(c.key, c.modifiers, port);
    // keyUp is given no modifiers, so the router has to remember which action the press started;
    // otherwise Alt+Return would leave fullscreen held.
    router.keyUp(c.key, port);
    EXPECT_EQ(port.take(), c.heard) << c.what;
    EXPECT_EQ(port.anyKeys, c.anyKey ? 1 : 0) << c.what;
  }
}

// Esc held, then a key bound to nothing: the game still hears only Esc held.
TEST(InputRouter, AnUnboundKeyDoesNotCoverAHeldGameKey) {
  InputRouter router(defaultBindings());
  HeardByPort port;
  router.keyDown(keyEsc, {}, port);
  router.keyDown(keyA, {}, port);
  router.keyUp(keyA, port);
  EXPECT_EQ(port.take(), (std::vector<std::string>{"bytes 01"}));
}

TEST(InputRouter, TwoInputsForOneActionActAsOneHeldKey) {
  InputRouter router(defaultBindings());
  HeardByPort port;
  router.keyDown(keyLeft, {}, port);
  router.keyDown(keyKeypad4, {}, port);
  router.padButton(0, 13, true, port);  // dpleft
  router.keyUp(keyLeft, port);
  router.keyUp(keyKeypad4, port);
  // The first press alone sends the make code. Both keys are up by now, but the pad's button still
  // holds the action, so the break code waits for its release.
  EXPECT_EQ(port.take(), (std::vector<std::string>{"bytes E0 4B"}));
  router.padButton(0, 13, false, port);
  EXPECT_EQ(port.take(), (std::vector<std::string>{"bytes E0 CB"}));
}

TEST(InputRouter, ARepeatedPressAndReleasesOfKeysNeverPressed) {
  InputRouter router(defaultBindings());
  HeardByPort port;
  router.keyUp(keySpace, port);
  router.keyDown(keySpace, {}, port);
  // A second press without a release stands for a keyboard's auto-repeat and must send nothing.
  router.keyDown(keySpace, {}, port);
  router.keyUp(keySpace, port);
  router.keyUp(keySpace, port);
  EXPECT_EQ(port.take(), (std::vector<std::string>{"bytes 39", "bytes B9"}));
}

TEST(InputRouter, LosingTheFocusOrAPadReleasesWhatTheyHeld) {
  InputRouter router(defaultBindings());
  HeardByPort port;
  router.keyDown(keySpace, {}, port);
  router.padAxis(3, axisLeftX, -0.9, port);
  // Fire is already held by Space, so this press sends no bytes but adds a second holder.
  router.padButton(4, buttonA, true, port);
  // Only what pad 3 held is let go: left is released, while fire stays down for Space and pad 4.
  router.padGone(3, port);
  EXPECT_EQ(port.take(), (std::vector<std::string>{"bytes 39", "bytes E0 4B", "bytes E0 CB"}));
  // Space and pad 4's button both hold fire, yet one break code is expected. The two releases that
  // follow must find nothing held.
  router.releaseAll(port);
  router.keyUp(keySpace, port);  // already released
  router.padButton(4, buttonA, false, port);
  EXPECT_EQ(port.take(), (std::vector<std::string>{"bytes B9"}));
}

TEST(InputRouter, AxisDirectionsHoldBeyondTheDeadZone) {
  InputRouter router(defaultBindings());  // a quarter of the travel
  HeardByPort port;
  // The moves form one continuing sequence on one router. Going from -1.0 straight to 0.6 must
  // release left before pressing right, and 0.25 releases right because a position has to exceed
  // the dead zone, not just equal it.
  const std::pair<double, std::vector<std::string>> moves[] = {
      {-0.2, {}},
      {-0.3, {"bytes E0 4B"}},
      {-1.0, {}},
      {0.6, {"bytes E0 CB", "bytes E0 4D"}},
      {0.25, {"bytes E0 CD"}},
  };
  for (const auto& [position, heard] : moves) {
    router.padAxis(0, axisLeftX, position, port);
    EXPECT_EQ(port.take(), heard) << position;
  }
}

TEST(InputRouter, ARemappedInputSendsTheOriginalKeysBytes) {
  InputBindings bindings = defaultBindings();
  // The action's value indexes the array, and the assignment replaces the whole list, so the
  // default keys for left no longer count.
  bindings.keys[static_cast<std::size_t>(Action::left)] = {{keyA}};
  bindings.pad[static_cast<std::size_t>(Action::pause)] = {{PadInput::Kind::button, buttonX, 1}};
  InputRouter router(bindings);
  HeardByPort port;
  router.keyDown(keyA, {}, port);
  router.keyDown(keyLeft, {}, port);  // no longer bound
  router.padButton(0, buttonX, true, port);
  EXPECT_EQ(port.take(), (std::vector<std::string>{"bytes E0 4B", "+pause"}));
  EXPECT_EQ(port.anyKeys, 2) << "A and Left count; a button bound to pause does not";
}

}  // namespace
}  // namespace vex
