// Drawing one frame of play: every object by a position string and a shape string, then the
// status line, then the page copy that shows the finished frame at once.
#include "present/frame_render.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/display/integer_text.h"
#include "present/status_line.h"

namespace vex {
namespace {

constexpr int drawingPage = 0;
constexpr int visiblePage = 1;

constexpr std::string_view shipShape = "S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3";
constexpr std::string_view shotShape = "S2 C6 NU1 ND1 NL1 NR1";
constexpr std::string_view rockOutline = " C5 BM-4,0 M+4,+3 M+4,-3 M-2,-3 M-4,0 M-2,+3";

// std::floor, then the 16-bit integer: the same for every value a 16-bit integer can take.
// Not the library's call, as the processors the build targets have no rounding instruction.
std::int16_t floorToInt16(double value) {
  auto whole = static_cast<std::int32_t>(value);  // toward zero
  if (static_cast<double>(whole) > value) --whole;
  return static_cast<std::int16_t>(whole);
}

// A macro string built in place, not on the heap, which a frame would touch for every object.
class MacroText {
 public:
  MacroText& text(std::string_view part) {
    std::memcpy(buffer_ + length_, part.data(), part.size());
    length_ += part.size();
    return *this;
  }
  // A value rounded down and taken as a 16-bit integer, written as the game writes numbers.
  MacroText& number(double value) {
    length_ += static_cast<std::size_t>(writeIntegerText(floorToInt16(value), buffer_ + length_));
    return *this;
  }
  // A position as number() writes it, held within farOff pixels of the field: a shape drawn
  // that far off reaches no pixel of the page, so it shows the same nothing as its true place,
  // while the number stays a 16-bit integer however far the object has gone.
  MacroText& coordinate(double value) {
    if (!(value > -farOff)) return number(-farOff);  // NaN too: nowhere near the page
    return number(value < fieldSpan + farOff ? value : fieldSpan + farOff);
  }
  std::string_view view() const { return {buffer_, length_}; }

 private:
  static constexpr double farOff = 1000;
  static constexpr double fieldSpan = 320;  // the wider of the page's sides
  char buffer_[96];
  std::size_t length_ = 0;
};

MacroText positionText(float x, float y) {
  MacroText macro;
  macro.text("B M").coordinate(x).text(",").coordinate(y);
  return macro;
}

MacroText rockPosition(const RockRecord& rock) {
  MacroText macro = positionText(rock.x, rock.y);
  macro.text("TA").number(rock.angle);
  return macro;
}

MacroText rockShape(const RockRecord& rock) {
  MacroText macro;
  macro.text("S").number(rock.size).text(rockOutline);
  return macro;
}

MacroText shipPosition(const GameState& s) {
  MacroText macro;
  if (std::floor(static_cast<double>(s.shipX)) < 0) {
    // A leading sign would make the pair a relative move from wherever the pen stands. Place the
    // ship at its true spot instead: absolute to x 0, then an exact unscaled, unturned step left.
    macro.text("S4TA0B M 0,").coordinate(s.shipY).text("B M").coordinate(s.shipX).text(",+0");
  } else {
    macro = positionText(s.shipX, s.shipY);
  }
  macro.text("TA").number(s.shipHeading);
  return macro;
}

}  // namespace

std::string rockPositionString(const RockRecord& rock) {
  return std::string(rockPosition(rock).view());
}
std::string rockShapeString(const RockRecord& rock) { return std::string(rockShape(rock).view()); }
std::string shipPositionString(const GameState& state) {
  return std::string(shipPosition(state).view());
}
std::string shotPositionString(const ShotRecord& shot) {
  return std::string(positionText(shot.x, shot.y).view());
}

namespace {

// Each rock size's shape string, built once a frame and drawn from there.
// Here, as only the writer can keep text from being read just after it was written in pieces.
class RockShapes {
 public:
  std::string_view of(const RockRecord& rock) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (sizes_[i] == rock.size) return shapes_[i].view();
    }
    if (count_ == sizes_.size()) return (scratch_ = rockShape(rock)).view();
    sizes_[count_] = rock.size;
    shapes_[count_] = rockShape(rock);
    return shapes_[count_++].view();
  }

 private:
  std::array<std::int16_t, 4> sizes_{};
  std::array<MacroText, 4> shapes_{};
  MacroText scratch_;
  std::size_t count_ = 0;
};

}  // namespace

void drawRocks(const GameState& s, Display& display) {
  RockShapes shapes;
  const int last = s.level + 3;
  for (int i = 1; i <= last; ++i) {
    const RockRecord& rock = s.rockTable[i];
    if (rock.active != 1) continue;
    display.drawMacro(rockPosition(rock).view());
    display.drawMacro(shapes.of(rock));
  }
}

void drawShip(const GameState& s, Display& display) {
  if (s.shipPresent != 1) return;
  display.drawMacro(shipPosition(s).view());
  display.drawMacro(shipShape);
}

// A shot's position sets no angle, so its cross is drawn under the rotation set last: the ship's
// heading, or the last rock's angle when no ship is drawn. The original draws them so.
void drawShots(const GameState& s, Display& display) {
  for (int slot = 1; slot <= 5; ++slot) {
    const ShotRecord& shot = s.shotTable[slot];
    if (shot.active != 1) continue;
    display.drawMacro(positionText(shot.x, shot.y).view());
    display.drawMacro(shotShape);
  }
}

void renderFrame(const GameState& state, Display& display) {
  drawRocks(state, display);
  drawShip(state, display);
  drawShots(state, display);
  writeStatusLine(state, display);
  display.copyPage(drawingPage, visiblePage);
  display.clearScreen();
}

}  // namespace vex
