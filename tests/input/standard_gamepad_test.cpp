/*
 * Checks how readings of a standard-layout gamepad become game keys. Two functions translate
 * button and axis numbers into the PadInput values that bindings use, and StandardPads compares
 * each reading of the pads with what came before, passing changes through an InputRouter to the
 * listener. A reading is a state rather than an event, so the same StandardPads and router must be
 * kept from one reading to the next for presses and releases to come out.
 */
#include "input/standard_gamepad.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/port_listener.h"

namespace vex {
namespace {

struct StandardNameCase {
  int index;
  std::optional<std::string> name;
};

// Every standard input reads as the SDL name a settings file would give it.
TEST(StandardGamepad, ButtonsByTheSettingsNames) {
  // This numbering is not PadInput's own: start is 9 here but button 6 there. Buttons 6 and 7 turn
  // into axis directions, hence their plus signs, so the triggers are subject to the dead zone.
  const StandardNameCase cases[] = {
      {0, "a"},
      {1, "b"},
      {2, "x"},
      {3, "y"},
      {4, "leftshoulder"},
      {5, "rightshoulder"},
      {6, "lefttrigger+"},
      {7, "righttrigger+"},
      {8, "back"},
      {9, "start"},
      {10, "leftstick"},
      {11, "rightstick"},
      {12, "dpup"},
      {13, "dpdown"},
      {14, "dpleft"},
      {15, "dpright"},
      {16, "guide"},
      {17, std::nullopt},
      {-1, std::nullopt},
  };
  for (const StandardNameCase& c : cases) {
    const std::optional<PadInput> input = standardButtonInput(c.index);
    // Stops the test on a mismatch, so the name below is read only when there is one.
    ASSERT_EQ(input.has_value(), c.name.has_value()) << c.index;
    if (input) {
      EXPECT_EQ(padInputName(*input), *c.name) << c.index;
    }
  }
}

TEST(StandardGamepad, AxisDirectionsByTheSettingsNames) {
  // Each case is an axis and a direction. Direction 0 picks neither half of the travel, and axes
  // -1 and 4 lie outside the four that exist, so none of these gives an input.
  const std::pair<std::pair<int, int>, std::optional<std::string>> cases[] = {
      {{0, -1}, "leftx-"}, {{0, 1}, "leftx+"},     {{1, -1}, "lefty-"},    {{2, 1}, "rightx+"},
      {{3, 1}, "righty+"}, {{4, 1}, std::nullopt}, {{0, 0}, std::nullopt}, {{-1, 1}, std::nullopt},
  };
  for (const auto& [axis, name] : cases) {
    const std::optional<PadInput> input = standardAxisInput(axis.first, axis.second);
    ASSERT_EQ(input.has_value(), name.has_value()) << axis.first << " " << axis.second;
    if (input) {
      EXPECT_EQ(padInputName(*input), *name) << axis.first << " " << axis.second;
    }
  }
}

// What the game heard: its keys' make or break codes, in order.
class HeardKeys : public PortListener {
 public:
  // Looks at the last byte only, which drops any E0 prefix. Left's E0 4B is logged as +75; on
  // release CB has the top bit set, and CB & 7F is 75 again, giving -75.
  void gameKeyBytes(std::span<const std::uint8_t> bytes) override {
    heard.push_back(bytes.back() & 0x80 ? "-" : "+");
    heard.back() += std::to_string(bytes.back() & 0x7F);
  }
  void portAction(Action, bool) override {}
  std::vector<std::string> take() { return std::exchange(heard, {}); }
  std::vector<std::string> heard;
};

// Set-1 make codes of the game's keys.
constexpr const char* fire = "57";  // Space
// Written in decimal, as HeardKeys logs them: 0x4B is 75, 0x48 is 72 and 0x01 is 1.
constexpr const char* left = "75";
constexpr const char* thrust = "72";
constexpr const char* end = "1";

// A connected pad at rest, which the two helpers below take by value and change, so their calls
// can be nested.
StandardPad pad() {
  StandardPad state;
  state.connected = true;
  return state;
}

// A value of 0.5 or less leaves pressed false. The trigger case at 0.4 still expects thrust, so a
// trigger has to be judged by its value and not by pressed.
StandardPad withButton(StandardPad state, int button, double value = 1.0) {
  state.pressed[static_cast<std::size_t>(button)] = value > 0.5;
  state.values[static_cast<std::size_t>(button)] = value;
  return state;
}

StandardPad withAxis(StandardPad state, int axis, double position) {
  state.axes[static_cast<std::size_t>(axis)] = position;
  return state;
}

struct ReadingCase {
  const char* what;
  std::vector<StandardPad> readings;  // one pad, reading after reading
  std::vector<std::string> heard;
};

std::string plus(const char* code) { return std::string("+") + code; }
std::string minus(const char* code) { return std::string("-") + code; }

TEST(StandardGamepad, ReadingsReachTheGameAsTheirBindingsKeys) {
  // Repeated readings of a held input add nothing. The dead zone is a quarter of the travel, so
  // -0.24 stays silent and -0.3 presses. In the last case the default StandardPad stands for a pad
  // no longer connected, and both held actions must be released.
  const ReadingCase cases[] = {
      {"A held, then let go",
       {withButton(pad(), 0), withButton(pad(), 0), pad()},
       {plus(fire), minus(fire)}},
      {"the d-pad's left", {withButton(pad(), 14), pad()}, {plus(left), minus(left)}},
      {"Start and Back end",
       {withButton(pad(), 9), pad(), withButton(pad(), 8)},
       {plus(end), minus(end), plus(end)}},
      {"the stick inside the dead zone", {withAxis(pad(), 0, -0.2), withAxis(pad(), 1, -0.24)}, {}},
      {"the stick beyond it and back",
       {withAxis(pad(), 0, -0.2), withAxis(pad(), 0, -0.3), withAxis(pad(), 0, -0.9),
        withAxis(pad(), 0, -0.1)},
       {plus(left), minus(left)}},
      {"the stick up thrusts", {withAxis(pad(), 1, -0.8), pad()}, {plus(thrust), minus(thrust)}},
      {"the right trigger thrusts past the dead zone",
       {withButton(pad(), 7, 0.2), withButton(pad(), 7, 0.4), withButton(pad(), 7, 0.0)},
       {plus(thrust), minus(thrust)}},
      {"the left trigger is bound to nothing", {withButton(pad(), 6, 1.0)}, {}},
      {"a pad pulled out mid-press lets go",
       {withButton(withAxis(pad(), 1, -1), 0), StandardPad{}},
       {plus(fire), plus(thrust), minus(thrust), minus(fire)}},
  };
  for (const ReadingCase& c : cases) {
    // Router and pads are new for each case but last through its readings, so nothing held in one
    // case leaks into the next.
    InputRouter router(defaultBindings());
    StandardPads pads;
    HeardKeys game;
    // Wraps the single reading as a list of one, so each is taken as the next state of the first
    // pad.
    for (const StandardPad& reading : c.readings) pads.read(std::span(&reading, 1), router, game);
    EXPECT_EQ(game.take(), c.heard) << c.what;
  }
}

// Two pads hold one action as one held key; the list of pads shrinking is a pad gone.
TEST(StandardGamepad, TwoPadsAndAPadLeavingTheList) {
  InputRouter router(defaultBindings());
  StandardPads pads;
  HeardKeys game;
  const std::vector<StandardPad> both{withButton(pad(), 0), withButton(pad(), 0)};
  pads.read(both, router, game);
  const std::vector<StandardPad> second{pad(), withButton(pad(), 0)};
  pads.read(second, router, game);
  // The first pad has let go of A but the second still holds it, so fire was pressed once and not
  // released.
  EXPECT_EQ(game.take(), std::vector<std::string>{plus(fire)});
  // The list now ends before the second pad, whose last reading still had A down. Its absence
  // alone must release fire.
  pads.read(std::span(second).first(1), router, game);
  EXPECT_EQ(game.take(), std::vector<std::string>{minus(fire)});
}

}  // namespace
}  // namespace vex
