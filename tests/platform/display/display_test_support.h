// Small helpers the display tests share: reading pixels and cell text back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/display.h"

namespace vex::testing {

inline int pixelAt(const Display& display, int page, int x, int y) {
  return display.pagePixels(page)[static_cast<std::size_t>(y * display.width() + x)];
}

inline int activePixel(const Display& display, int x, int y) {
  return pixelAt(display, display.activePage(), x, y);
}

inline int countNonZero(const Display& display, int page) {
  int count = 0;
  for (std::uint8_t p : display.pagePixels(page)) count += p != 0 ? 1 : 0;
  return count;
}

// The codes of columns first..last of a row, as a string.
inline std::string rowText(const Display& display, int page, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(display.cell(page, row, column).code);
  }
  return text;
}

}  // namespace vex::testing
