// The screen modes the display can give, one row each, for the display's own files.
#pragma once

#include <cstdint>

namespace vex {

struct ScreenMode {
  int mode;
  int width;    // pixels per row; every mode is 200 rows high
  int columns;  // text columns of 8x8 cells
  int pages;
  int textForeground;  // text colour after the mode is set (background 0)
  int maxColour;       // highest colour index text, C and P accept
  int aspect256;       // the rotation's aspect factor in 1/256
};

// Mode 2's aspect is its 640x200 picture shown at 4:3 (5/12, rounded to 1/256); the game never
// turns moves there, but the interpreter must still do something sensible.
//   mode  width  columns  pages  textForeground  maxColour  aspect256
inline constexpr ScreenMode modeTable[] = {
    {0, 640, 80, 1, 7, 15, 213},
    {7, 320, 40, 2, 15, 15, 213},
    {2, 640, 80, 1, 1, 1, 107},
};

inline constexpr int screenHeight = 200;
inline constexpr int cellSize = 8;

// The row of a mode, or nullptr for a mode the display cannot give.
constexpr const ScreenMode* findMode(int mode) {
  for (const ScreenMode& screen : modeTable) {
    if (screen.mode == mode) return &screen;
  }
  return nullptr;
}

constexpr const ScreenMode& screenMode(int mode) { return *findMode(mode); }

}  // namespace vex
