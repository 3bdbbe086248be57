// Gamepads as the web's Gamepad API reports them in its standard mapping (buttons 0 to 16, the
// triggers among them with a value from 0 to 1; axes 0 to 3), fed to the router in the
// bindings' terms, which number buttons and axes as SDL's game controller does.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "input/input_names.h"
#include "input/input_router.h"

namespace vex {

inline constexpr int standardButtonCount = 17;
inline constexpr int standardAxisCount = 4;

// A standard button as the bindings name it: a button, or for a trigger its axis's + direction.
std::optional<PadInput> standardButtonInput(int button);
// A standard axis's direction (-1 or +1) as the bindings name it.
std::optional<PadInput> standardAxisInput(int axis, int direction);

// One pad's state at one reading.
struct StandardPad {
  bool connected = false;
  std::array<bool, standardButtonCount> pressed{};
  std::array<double, standardButtonCount> values{};  // 0 to 1; the triggers' travel
  std::array<double, standardAxisCount> axes{};      // -1 to 1, down and right positive
  bool operator==(const StandardPad&) const = default;
};

// Hands the router what changed since the last reading: presses, releases and axis moves; a
// pad gone lets go of what it held.
class StandardPads {
 public:
  void read(std::span<const StandardPad> pads, InputRouter& router, ActionListener& listener);

 private:
  void readPad(int index, const StandardPad& now, InputRouter& router, ActionListener& listener);
  std::vector<StandardPad> last_;
};

}  // namespace vex
