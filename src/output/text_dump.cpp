// Writing a page of the display out as the text of its cells.
#include "output/page_files.h"

#include "output/output_file.h"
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
  writeOutputFile(path, textDump(display, page));
}

}  // namespace vex
