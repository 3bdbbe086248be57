// Carrying out a macro string's commands on the pen and the active page: pen moves, lines,
// scale, rotation, colour and fill. For the display's own files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/mode_table.h"

namespace vex {

// One command of a macro string as read: what it does and its numbers.
struct MacroCommand {
  enum class Op : std::uint8_t { blind, keepPen, moveTo, moveBy, scale, turn, colour, fill };
  Op op;
  int a;
  int b;
};

// What drawing reuses from one string to the next.
class MacroWorkspace {
 public:
  struct Turn {
    double cosine = 1.0;
    double sine = 0.0;
    bool known = false;
  };
  // The rotation of a whole angle, worked out when first needed: the same bits every time.
  const Turn& turnOf(int angle);

  // So that a fill does not allocate once the page has been filled before.
  std::vector<std::int32_t> fillStack;
  std::vector<std::uint8_t> fillSeen;
  // The commands of a string read without being kept.
  std::vector<MacroCommand> commands;

 private:
  std::array<Turn, 361> turns_{};
};

// What a string draws on: the display's pen, its active page (any copy it owed made) and mode.
struct MacroCanvas {
  PenState& pen;
  std::uint8_t* page;
  const ScreenMode& screen;
  MacroWorkspace& workspace;
};

// A pixel a string sets while its stamp is made, relative to the pen's first pixel.
struct StampPixel {
  std::int64_t x;
  std::int64_t y;
  std::uint8_t colour;
};

// A larger shape is not worth keeping as a stamp, so its recording stops just beyond this.
inline constexpr std::size_t stampPixelsMax = 4096;

// Carries out commands on a pen. Prefixes B and N live only as long as the interpreter.
class MacroInterpreter {
 public:
  explicit MacroInterpreter(const MacroCanvas& canvas)
      : pen_(canvas.pen),
        screen_(canvas.screen),
        workspace_(canvas.workspace),
        page_(canvas.page) {}
  // Draws nothing: notes the pixels the pen would set on a page without edges, and how far
  // from the origin the pen goes.
  MacroInterpreter(PenState& pen, const MacroCanvas& canvas, std::vector<StampPixel>& record)
      : pen_(pen), screen_(canvas.screen), workspace_(canvas.workspace), record_(&record) {}

  std::int64_t reach256() const { return reach256_; }

  void execute(const MacroCommand& command);
  void run(std::span<const MacroCommand> commands);

 private:
  // Inline and defined in macro_interpreter.cpp alone, where they are called, so that the
  // compiler folds them into the commands as it would bodies written in the class.
  inline void moveBy(int dx, int dy);
  inline void finishMove(std::int64_t x256, std::int64_t y256);
  inline void drawLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  bool onPage(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < screen_.width && y < screenHeight;
  }
  inline void drawLineOnPage(int x0, int y0, int x1, int y1);
  inline void drawClippedLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  inline void recordLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  inline void plot(std::int64_t x, std::int64_t y);
  inline void floodFill(std::uint8_t paint, std::uint8_t border);

  PenState& pen_;
  const ScreenMode& screen_;
  MacroWorkspace& workspace_;
  std::uint8_t* page_ = nullptr;
  std::vector<StampPixel>* record_ = nullptr;
  std::int64_t reach256_ = 0;
  bool blindNext_ = false;
  bool returnNext_ = false;
};

}  // namespace vex
