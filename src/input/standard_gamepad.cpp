#include "input/standard_gamepad.h"

#include <algorithm>

namespace vex {
namespace {

constexpr int lefttrigger = 4;
constexpr int righttrigger = 5;
constexpr int notAButton = -1;

// The standard mapping's buttons in SDL's numbering: A B X Y, the shoulders, the triggers
// (axes), Back, Start, the sticks' clicks, the d-pad, and the home button.
// clang-format off
constexpr std::array<int, standardButtonCount> buttonNumbers{
    0, 1, 2, 3, 9, 10, notAButton, notAButton, 4, 6, 7, 8, 11, 12, 13, 14, 5};
// clang-format on

std::optional<int> triggerAxis(int button) {
  if (button == 6) return lefttrigger;
  if (button == 7) return righttrigger;
  return std::nullopt;
}

}  // namespace

std::optional<PadInput> standardButtonInput(int button) {
  if (button < 0 || button >= standardButtonCount) return std::nullopt;
  if (const std::optional<int> axis = triggerAxis(button)) {
    return PadInput{PadInput::Kind::axis, *axis, 1};
  }
  return PadInput{PadInput::Kind::button, buttonNumbers[static_cast<std::size_t>(button)], 1};
}

// The standard axes are SDL's first four: the left stick's x and y, then the right one's.
std::optional<PadInput> standardAxisInput(int axis, int direction) {
  if (axis < 0 || axis >= standardAxisCount || (direction != 1 && direction != -1)) {
    return std::nullopt;
  }
  return PadInput{PadInput::Kind::axis, axis, direction};
}

void StandardPads::read(std::span<const StandardPad> pads, InputRouter& router,
                        ActionListener& listener) {
  const std::size_t count = std::max(pads.size(), last_.size());
  last_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    readPad(static_cast<int>(i), i < pads.size() ? pads[i] : StandardPad{}, router, listener);
  }
}

void StandardPads::readPad(int index, const StandardPad& now, InputRouter& router,
                           ActionListener& listener) {
  StandardPad& last = last_[static_cast<std::size_t>(index)];
  if (now == last) return;
  if (!now.connected) {
    if (last.connected) router.padGone(index, listener);
    last = {};
    return;
  }
  for (int b = 0; b < standardButtonCount; ++b) {
    const auto at = static_cast<std::size_t>(b);
    if (const std::optional<int> axis = triggerAxis(b)) {
      if (now.values[at] != last.values[at]) router.padAxis(index, *axis, now.values[at], listener);
    } else if (now.pressed[at] != last.pressed[at]) {
      router.padButton(index, buttonNumbers[at], now.pressed[at], listener);
    }
  }
  for (int a = 0; a < standardAxisCount; ++a) {
    const auto at = static_cast<std::size_t>(a);
    if (now.axes[at] != last.axes[at]) router.padAxis(index, a, now.axes[at], listener);
  }
  last = now;
}

}  // namespace vex
