// A page of the display written to a file: as a PNG picture or as the text of its cells.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "picture/picture_scale.h"
#include "platform/display/display.h"

namespace vex {

// The page at native resolution in the current mode's colours; throws OutputError naming the
// path when the file cannot be written.
void writePng(const std::string& path, const Display& display, int page);
// The same, enlarged.
void writePng(const std::string& path, const Display& display, int page, PictureScale scale);
// An RGB picture (three bytes a pixel, row by row) as a PNG; throws as above.
void writePng(const std::string& path, std::span<const std::uint8_t> rgb, int width, int height);

// The page's text cells: 25 lines of UTF-8, each with every column (trailing blanks kept) and
// a newline.
std::string textDump(const Display& display, int page);
// The text dump written to a file; throws OutputError naming the path on failure.
void writeTextDump(const std::string& path, const Display& display, int page);

}  // namespace vex
