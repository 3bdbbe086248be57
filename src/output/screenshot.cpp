// Writing a page of the display out as the text of its cells.
#include "output/screenshot.h"

#include <fstream>
#include <stdexcept>

#include "platform/display/cp437.h"

namespace vex {

std::string textDump(const Display& display, int page) {
  std::string text;
  for (int row = 1; row <= Display::textRows; ++row) {
    for (int column = 1; column <= display.textColumns(); ++column) {
      appendUtf8(display.cell(page, row, column).code, text);
    }
    text += '\n';
  }
  return text;
}

void writeTextDump(const std::string& path, const Display& display, int page) {
  std::ofstream file(path, std::ios::binary);
  file << textDump(display, page);
  if (!file.flush()) throw std::runtime_error("cannot write text dump " + path);
}

}  // namespace vex
